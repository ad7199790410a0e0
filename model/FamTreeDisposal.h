#pragma once

// Freeing a replaced tree without making the user wait for it. A tree with a hundred
// thousand persons takes a noticeable moment to free; that happens on a worker thread
// while the program goes on with the new tree. Its memory stays with the heap for the next
// tree (platform/heap/HeapSettings.cpp says why).
namespace tuvo {

class TFamTree;

// Frees the tree, which nothing may reach any more (it is not the open tree, and no window,
// list or index holds its records), on a worker thread. A disposal still running is
// awaited first, so at most one tree is freed at a time.
void DisposeFamTree(TFamTree* tree);

// Waits until every tree handed to DisposeFamTree is freed. FreeFamTree calls it, so a
// program that frees its open tree at the end also waits for the trees it replaced.
void FinishFamTreeDisposal();

namespace detail {

// One instance fewer of a kind the diagnostics count. The destructors of a tree freed on the
// worker count into the worker's tally instead, which the main thread adds in when it
// collects the finished disposal: the counters are only ever written on the main thread.
void countDown(long& counter);

} // namespace detail

} // namespace tuvo
