// GLSL program of the night globe: loads, compiles and links a vertex and a fragment shader
// from files, with a report of every step, and sets uniforms by name.
#pragma once

#include <iosfwd>
#include <string>

class CGL_NGO_Shader
{
public:
    CGL_NGO_Shader() = default;
    virtual ~CGL_NGO_Shader() = default;
    CGL_NGO_Shader(const CGL_NGO_Shader &) = delete;
    CGL_NGO_Shader &operator=(const CGL_NGO_Shader &) = delete;

    virtual void SetUniforms() = 0;

    bool LoadShaders(const char *vertexPath, const char *fragmentPath, const char *logFolder);
    bool CompileShader(const char *logPath, unsigned shader);
    void WriteProgramLog(std::ostream *stream);
    void DeleteProgram();
    void Use(bool on);
    bool SetUniform1i(const char *name, int v);
    bool SetUniform1f(const char *name, float v);
    bool SetUniform2f(const char *name, float a, float b);
    bool SetUniform3f(const char *name, float a, float b, float c);
    bool SetAttrib3f(const char *name, float a, float b, float c);
    bool SetLightPosition(float x, float y, float z);

    std::string mMessage;
    unsigned mProgram = 0;
    unsigned mVertShader = 0;
    unsigned mFragShader = 0;

private:
    int Uniform(const char *name);
};

class CGL_NGO_ShaderNighttexture : public CGL_NGO_Shader
{
public:
    void SetUniforms() override;
    float mZoomFactor = 1.0f;
};
