#pragma once
// A docked chart window keeps its place against the ticker when the window system, not
// the program, moves the ticker: a manager holding it out of a panel, or its own keys.

class Program;

namespace Docking {

// The window system moved the ticker dx, dy twips.
void FollowTicker(Program& program, float dx, float dy);

}  // namespace Docking
