#pragma once

#include <functional>
#include <utility>

// One thing to time: what runs, and what prepares each run (not counted).
struct Timed
{
    std::function<void()> run;
    std::function<void()> prepare = {};
};

// The least processor time of ours and of the anchor in ms, their runs taken in turn.
std::pair<double, double> bestPairMs(const Timed &ours, const Timed &anchor);

// Prints "<figure> ours=<ms> anchor=<ms> ratio=<ours/anchor>".
void print(const char *figure, double ours, double anchor);
