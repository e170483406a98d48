// The 3D renderer is not built yet: no model loads and nothing renders.
#include "p3d/p3d.h"

int Init3D(Plane*, float, float, float) { return 0; }
int Shutdown3D() { return 1; }
void* LoadModel(const char*) { return nullptr; }
int FreeModel(void*) { return 0; }
int ComputeModelNormals(void*) { return 0; }
int ClearScene() { return 0; }
int SetSceneView(const float*, const float*) { return 0; }
int SetAmbientLight(float, float, float) { return 0; }
int AddLight(const void*, float, float, float) { return 0; }
int SetMaterial(void*, int, const void*) { return 0; }
int AddModelToScene(void*, const float*, const float*) { return 0; }
int RenderScene() { return 0; }
