// The application's one movie delegate: the hint player is handed this, and
// it tells every listener registered with the application delegate, so the
// programming scene and a program waiting for the player both hear it.
#pragma once

class PEMovieDelegate;

// Lives as long as the process: the player may answer after any screen closed.
PEMovieDelegate* applicationMovieDelegate();
