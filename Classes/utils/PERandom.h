// The application's shared random generator (main thread only).
#pragma once

// Seeds the generator from the system's random device; called once at launch.
bool seedRandom();

// A uniformly drawn integer between a and b, both included, in either order.
int randomInt(int a, int b);
