// The application's shared random generator (main thread only).
#pragma once

// Seeds the generator from the system's random device; called once at launch.
bool seedRandom();
// Seeds it with a fixed value, so that a sequence of draws can be repeated.
void seedRandom(unsigned int seed);

// A uniformly drawn integer between a and b, both included, in either order.
int randomInt(int a, int b);
