// The runner's --play road: the scripted road (players/RoadPlay.h) played after every frame of the run.
#pragma once

#include "app/RunnerOptions.h"

// Registers the road as the run's frame player when the options ask for it (and, without --frames, lets
// the run last as long as the road can); call before runGame. Nothing when they do not.
void installRoad(RunnerOptions& options);
// Writes the contact sheet and says where the pictures are (unless quiet); 0 when the road reached its end,
// else 1 with one line on standard error saying where and why it stopped (a battle that ended the other way
// than the road plays it, a screen that did not come, the run's last frame). The road's pictures that could
// not be written are counted with the run's others (app/Shots.h), which fail the run.
int finishRoad();
// Forgets the road without a word, for a run refused before the game started.
void dropRoad();
