// Qt's raster painter hands the rows of a large fill (an antialiased shape, a scaled picture) to
// the shared thread pool and waits for them. A pool thread woken for a piece of a fill took the
// core from the GUI thread at once, on one core or a busy one: a pair of switches for each piece,
// some hundreds in a frame that draws the whole window. Pool threads in the batch class are woken
// without taking the core, and run the pieces once the GUI thread waits for them.
#pragma once

namespace widgetry {

// Starts every thread of the shared pool, keeps them, and puts them in the batch class (Linux;
// elsewhere nothing). Call once on the GUI thread, after the application object is made and
// before anything else uses the pool. Waits at most a second.
void start_paint_threads();

}  // namespace widgetry
