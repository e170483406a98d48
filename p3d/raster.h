// The triangle rasterisers: each draws one polygon of the frame into the target plane of
// Init3D, against and into the z-buffer, within the target's clip rectangle.
//
// The setups sort the corners by row and step the edges down the triangle; each span is
// walked from its right end leftward, and a pixel is drawn only where its inverse depth
// is greater than the z-buffer's entry, which it then takes. Triangles are not clipped
// geometrically: rows and columns outside the clip are skipped.
#pragma once

struct P3dPolygon;

// Modes 0 (add 0) and 3 (add 1): one colour, written or added with saturation.
void DrawFlatTriangle(const P3dPolygon* polygon, int add);
// Modes 1, 2, 4, 5: colours interpolated from the corners' lights, those of the screen
// vertices (corner_lights 0) or the polygon's own (1).
void DrawGouraudTriangle(const P3dPolygon* polygon, int add, int corner_lights);
// Mode 6: the texture darkened by the face light; 24- and 32-bit targets and textures only.
void DrawTexturedTriangle(const P3dPolygon* polygon);
// Modes 7 to 10: the texture darkened by interpolated corner lights.
void DrawLitTexturedTriangle(const P3dPolygon* polygon, int corner_lights);
