// A static vertex buffer with an optional uint32 index buffer, drawn with a terrain or water
// program's attribute locations.
#pragma once

#include <cstdint>
#include <vector>

class CGL_Shader_3D;

enum EVboFlag { VBO_FLAG_VERTEX = 1, VBO_FLAG_NORMAL = 2, VBO_FLAG_TEXCOORD = 4 };

class CGL_VertexBufferObject
{
public:
    CGL_VertexBufferObject() = default;
    ~CGL_VertexBufferObject() = default;
    CGL_VertexBufferObject(const CGL_VertexBufferObject &) = delete;
    CGL_VertexBufferObject &operator=(const CGL_VertexBufferObject &) = delete;

    // Interleaves what is given; the index array (SetIndices) is uploaded with it.
    void Create(int count, const float *positions, const float *normals, const float *texCoords);
    void SetIndices(std::vector<uint32_t> indices) { mIndices = std::move(indices); }
    void Draw(const CGL_Shader_3D &program);
    void Delete();
    bool Exists() const { return mVertexBuffer != 0; }

    // Stride for a flag combination; 0 for one that uploads nothing.
    static int StructSize(int flags);

    unsigned mVertexBuffer = 0;
    unsigned mIndexBuffer = 0;
    unsigned mPrimitive = 4; // GL_TRIANGLES
    int mVertexCount = 0;
    int mIndexCount = 0;
    int mVertexFlags = 0;
    int mVertStructSize = 0;
    std::vector<uint32_t> mIndices;
};
