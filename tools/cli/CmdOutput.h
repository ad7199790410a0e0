#pragma once

// What the commands that make outputs share.
namespace tuvo::cli {

// Registers the output kinds and the record boxes once, as the program does at start-up.
void prepareEngine();

} // namespace tuvo::cli
