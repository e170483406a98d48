// The planes that the plane table holds at this moment. The renderer keeps its target and
// the textures of its faces as bare plane addresses, which the script may free or replace
// at any time: it gathers the live planes once per use and touches only planes among them.
#pragma once

struct Plane;

struct LivePlanes {
  const Plane* planes[1024];  // ascending addresses
  int count;
};

void GatherLivePlanes(LivePlanes* live);
bool IsLivePlane(const LivePlanes* live, const Plane* plane);
