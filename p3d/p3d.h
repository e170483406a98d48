// The 3D renderer: models, view, lights, materials and a software rasteriser.
#pragma once

struct Plane;

int Init3D(Plane* target, float focal, float near_plane, float far_plane);
int Shutdown3D();
void* LoadModel(const char* path);
int FreeModel(void* model);
int ComputeModelNormals(void* model);
int ClearScene();
int SetSceneView(const float* eye, const float* angles);
int SetAmbientLight(float r, float g, float b);
int AddLight(const void* light, float a, float b, float c);
int SetMaterial(void* model, int material_id, const void* material);
int AddModelToScene(void* model, const float* position, const float* angles);
int RenderScene();
