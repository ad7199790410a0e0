#pragma once

#include <functional>

// Pictures drawn with the same pixels on any thread. Qt's raster engine splits a large fill
// into pieces drawn on the threads of Qt's global thread pool, unless the drawing thread is one
// of that pool's own; the pieces meet at other rounding points than one fill does, so the same
// picture drawn on the writer's thread and on an export worker could differ in single pixels,
// and each fill woke threads. Drawn on a thread of that pool, every fill is one piece.
namespace tuvo {

// Runs draw on a thread of Qt's global thread pool and waits for it (at once when the calling
// thread is one of them). What draw throws is thrown here.
void DrawOnPoolThread(const std::function<void()>& draw);

} // namespace tuvo
