// The runner's --play road: the scripted road (players/RoadPlay.h) played after every frame of the run.
#pragma once

#include "app/RunnerOptions.h"

// Registers the road as the run's frame player when the options ask for it (and, without --frames, lets
// the run last as long as the road can); call before runGame. Nothing when they do not.
void installRoad(RunnerOptions& options);
// Writes the contact sheet and says where the pictures are; 1 when a battle of the road ended the other way
// than the road plays it, else 0 (also when the road ends before a screen the game does not have yet).
int finishRoad();
