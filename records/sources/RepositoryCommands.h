#pragma once

#include <functional>

// Deleting repositories. The open editors of a deleted repository close on the record's
// removal notice.
namespace tuvo {

class TFamTree;
class TRepository;

// Deletes the repository without asking: sources (also as a further repository) and tasks
// that use it lose it, the main window hears of it, and it is freed.
void DoDeleteRepository(TRepository* repo);

// Whether a source (as its repository or a further one) or a task uses the repository.
bool RepositoryInUse(const TFamTree& tree, const TRepository* repo);

// Deletes the repositories that no source and no task uses, from the last to the first;
// before the first, confirm is asked once and a No deletes none. progress gets
// percentages. Returns the number deleted.
int DeleteUnusedRepositories(TFamTree& tree, const std::function<bool()>& confirm,
                             const std::function<void(int percent)>& progress = {});

} // namespace tuvo
