/*
 * Packs separate position, normal and texture coordinate arrays into one interleaved GL buffer and
 * draws it through an index buffer. SetIndices has to come before Create, which uploads the
 * indices along with the vertices and sets the count that Draw tests. The flag mask built in
 * Create fixes both the stride and the order of the attributes, and Draw walks that same order to
 * find their offsets. The calls need a current GL context, and since the destructor releases
 * nothing, Delete must run while that context still exists.
 */
#include "terrain3d/engine/CGL_VertexBufferObject.h"

#include "terrain3d/engine/CGL_Shader.h"
#include "terrain3d/engine/EngineLog.h"

#include <GL/glew.h>

int CGL_VertexBufferObject::StructSize(int flags)
{
    // A float takes 4 bytes: 3 for the position make 12, 3 for the normal add 12 and 2 for the
    // texture coordinates add 8, hence 32 for the full set. A mask without positions gives 0,
    // which Create takes as nothing to upload.
    switch (flags) {
    case VBO_FLAG_VERTEX: return 12;
    case VBO_FLAG_VERTEX | VBO_FLAG_NORMAL: return 24;
    case VBO_FLAG_VERTEX | VBO_FLAG_TEXCOORD: return 20;
    case VBO_FLAG_VERTEX | VBO_FLAG_NORMAL | VBO_FLAG_TEXCOORD: return 32;
    default: return 0;
    }
}

void CGL_VertexBufferObject::Create(
    int count, const float *positions, const float *normals, const float *texCoords)
{
    mVertexFlags = (positions ? VBO_FLAG_VERTEX : 0) | (normals ? VBO_FLAG_NORMAL : 0)
        | (texCoords ? VBO_FLAG_TEXCOORD : 0);
    mVertStructSize = StructSize(mVertexFlags);
    mVertexCount = count;
    M3D_LOG("VertCount=" << count << " mVertexFlags=" << mVertexFlags
                         << " mVertStructSize=" << mVertStructSize);
    // Both names are generated before the early return, so Exists is true even after a Create with
    // no vertices.
    glGenBuffers(1, &mVertexBuffer);
    glGenBuffers(1, &mIndexBuffer);
    if (mVertStructSize == 0 || count <= 0)
        return;
    const int floats = mVertStructSize / 4;
    std::vector<float> interleaved(size_t(count) * size_t(floats));
    for (int v = 0; v < count; ++v) {
        float *out = interleaved.data() + size_t(v) * size_t(floats);
        for (int k = 0; k < 3; ++k)
            *out++ = positions[3 * v + k];
        if (normals) {
            for (int k = 0; k < 3; ++k)
                *out++ = normals[3 * v + k];
        }
        if (texCoords) {
            *out++ = texCoords[2 * v];
            *out++ = texCoords[2 * v + 1];
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(interleaved.size() * sizeof(float)),
        interleaved.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Without indices the count stays as it was, 0 on a new object, and Draw then issues no draw
    // call.
    if (!mIndices.empty()) {
        mIndexCount = int(mIndices.size());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mIndices.size() * 4), mIndices.data(),
            GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
}

void CGL_VertexBufferObject::Draw(const CGL_Shader_3D &program)
{
    glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
    CGL_CheckError("CGL_VertexBufferObject - glBindBuffer");
    const GLsizei stride = mVertStructSize;
    int offset = 0;
    // An array missing from the buffer takes no room, so it returns before the offset moves. One
    // that is stored but unused by the program (location below 0) must still advance it: with all
    // three arrays the normal sits at byte 12 and the texture coordinates at 24.
    auto enable = [&](int flag, int location, int size, bool normalised, const char *name) {
        if (!(mVertexFlags & flag))
            return;
        if (location >= 0) {
            glEnableVertexAttribArray(GLuint(location));
            CGL_CheckError(
                std::string("CGL_VertexBufferObject - glEnableVertexAttribArray - ") + name);
            glVertexAttribPointer(GLuint(location), size, GL_FLOAT, normalised ? GL_TRUE : GL_FALSE,
                stride, reinterpret_cast<const void *>(intptr_t(offset)));
            CGL_CheckError(std::string("CGL_VertexBufferObject - glVertexAttribPointer - ") + name);
        }
        offset += size * 4;
    };
    enable(VBO_FLAG_VERTEX, program.mAttribVertex, 3, false, "VBO_FLAG_VERTEX");
    enable(VBO_FLAG_NORMAL, program.mAttribNormal, 3, true, "VBO_FLAG_NORMAL");
    enable(VBO_FLAG_TEXCOORD, program.mAttribTextureCoord, 2, false, "VBO_FLAG_TEXCOORD");
    // Set on each draw because CMap3DViewer::Draw3D turns culling off before the scene is drawn.
    // Culling and depth test stay on afterwards.
    glEnable(GL_CULL_FACE);
    CGL_CheckError("CGL_VertexBufferObject - glEnable(GL_CULL_FACE)");
    glEnable(GL_DEPTH_TEST);
    CGL_CheckError("CGL_VertexBufferObject - glEnable(GL_DEPTH_TEST)");
    glCullFace(GL_BACK);
    CGL_CheckError("CGL_VertexBufferObject - glCullFace(GL_BACK);");
    if (mIndexCount > 0 && mVertStructSize > 0) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer);
        // With an element buffer bound, the null pointer means byte offset 0 in that buffer.
        glDrawElements(mPrimitive, mIndexCount, GL_UNSIGNED_INT, nullptr);
        CGL_CheckError("CGL_VertexBufferObject - glDrawElements");
    }
    for (int location :
        {program.mAttribVertex, program.mAttribNormal, program.mAttribTextureCoord}) {
        if (location >= 0)
            glDisableVertexAttribArray(GLuint(location));
    }
    glDisable(GL_BLEND);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void CGL_VertexBufferObject::Delete()
{
    if (mVertexBuffer)
        glDeleteBuffers(1, &mVertexBuffer);
    if (mIndexBuffer)
        glDeleteBuffers(1, &mIndexBuffer);
    // Clearing the names makes a second Delete do nothing and Exists return false. The indices go
    // too, so SetIndices is needed again before the next Create.
    mVertexBuffer = mIndexBuffer = 0;
    mVertexCount = mIndexCount = 0;
    mIndices.clear();
    mIndices.shrink_to_fit();
}
