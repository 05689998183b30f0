/*
 * Builds a GLSL program from two source files and passes values to it by name. LoadShaders
 * compiles, links and validates in one pass, collects a report in mMessage, and on success makes
 * the program current and calls the subclass's SetUniforms. The uniform setters look names up in
 * mProgram but write to the program in use, so that program must be current first. The destructor
 * frees no GL objects; DeleteProgram has to be called while the context is current.
 */
#include <GL/glew.h>

#include "gl/CGL_NGO_Shader.h"

#include "util/FileUtil.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <vector>

namespace {

// Reads the file byte for byte; an empty file gives an empty string and true, not a failure.
bool readText(const char *path, std::string *text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

const std::string kRule(49, '-');

} // namespace

// Writes the log file only when compilation fails and a path is given, replacing an older log;
// text beyond the 16000-byte buffer is cut off.
bool CGL_NGO_Shader::CompileShader(const char *logPath, unsigned shader)
{
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return true;
    if (logPath) {
        std::vector<char> log(16000);
        GLsizei length = 0;
        glGetShaderInfoLog(shader, GLsizei(log.size()), &length, log.data());
        std::ofstream out(logPath, std::ios::binary | std::ios::trunc);
        out.write(log.data(), length);
    }
    return false;
}

void CGL_NGO_Shader::WriteProgramLog(std::ostream *stream)
{
    if (!stream)
        return;
    std::vector<char> log(16000);
    GLsizei length = 0;
    glGetProgramInfoLog(mProgram, GLsizei(log.size()), &length, log.data());
    if (length <= 0)
        return;
    *stream << kRule << "\n"
            << std::string(log.data(), size_t(length)) << "\n"
            << kRule << "\n"
            << "\n";
}

// Returns true only for a linked program. Missing files end the load before any GL object is
// created; a file that exists but cannot be read ends it after both shader objects exist, and
// their handles stay set until DeleteProgram.
bool CGL_NGO_Shader::LoadShaders(
    const char *vertexPath, const char *fragmentPath, const char *logFolder)
{
    std::ostringstream report;
    std::unique_ptr<std::ofstream> programLog;
    std::string fragLog, vertLog;
    if (logFolder) {
        programLog = std::make_unique<std::ofstream>(std::string(logFolder) + "/ShaderInfoLog.txt");
        fragLog = std::string(logFolder) + "/FragShaderLog.txt";
        vertLog = std::string(logFolder) + "/VertShaderLog.txt";
    }
    // A log file that could not be opened becomes a null stream, which WriteProgramLog ignores, so
    // the load goes on without it.
    std::ostream *log = programLog && *programLog ? programLog.get() : nullptr;
    auto finish = [&](bool result) {
        mMessage = report.str();
        return result;
    };
    if (!vertexPath || !FileExists(vertexPath)) {
        report << "***** Vert program file error:" << (vertexPath ? vertexPath : "") << "\n";
        return finish(false);
    }
    if (!fragmentPath || !FileExists(fragmentPath)) {
        report << "***** Frag program file error:" << (fragmentPath ? fragmentPath : "") << "\n";
        return finish(false);
    }
    mVertShader = glCreateShader(GL_VERTEX_SHADER);
    mFragShader = glCreateShader(GL_FRAGMENT_SHADER);
    // A file that cannot be read has no source to hand on: the load ends there with false.
    std::string vertText, fragText;
    if (!readText(vertexPath, &vertText)) {
        report << "***** Vertex Shader file failed:" << vertexPath << "\n";
        return finish(false);
    }
    if (!readText(fragmentPath, &fragText)) {
        report << "***** Fragment Shader file failed!" << fragmentPath << "\n";
        return finish(false);
    }
    const char *vs = vertText.c_str();
    const char *fs = fragText.c_str();
    glShaderSource(mVertShader, 1, &vs, nullptr);
    glShaderSource(mFragShader, 1, &fs, nullptr);
    // The compile results are not checked here: a shader that failed to compile makes the link
    // fail, and that decides the return value.
    CompileShader(logFolder ? fragLog.c_str() : nullptr, mFragShader);
    CompileShader(logFolder ? vertLog.c_str() : nullptr, mVertShader);
    mProgram = glCreateProgram();
    WriteProgramLog(log);
    report << "mVertShader    = " << mVertShader << "\n";
    report << "mFragShader    = " << mFragShader << "\n";
    report << "mShaderProgram = " << mProgram << "\n";
    glAttachShader(mProgram, mVertShader);
    glAttachShader(mProgram, mFragShader);
    glLinkProgram(mProgram);
    WriteProgramLog(log);
    GLint linked = GL_FALSE;
    glGetProgramiv(mProgram, GL_LINK_STATUS, &linked);
    // A program object exists even when linking failed; only a linked one can be used.
    const bool result = glIsProgram(mProgram) == GL_TRUE && linked == GL_TRUE;
    report << (result ? "Program OK" : "Program FAILED") << "\n";
    GLint current = 0;
    // Read before glUseProgram below, so the report shows the program that was in use until now,
    // not the new one.
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    report << "Prog=" << current << "\n";
    // Validation tests the program against the GL state of this moment; a failure is only reported
    // and does not change the result.
    glValidateProgram(mProgram);
    WriteProgramLog(log);
    GLint valid = GL_FALSE, attached = 0;
    glGetProgramiv(mProgram, GL_VALIDATE_STATUS, &valid);
    if (!valid)
        report << "***** GL_VALIDATE_STATUS failed"
               << "\n";
    glGetProgramiv(mProgram, GL_ATTACHED_SHADERS, &attached);
    report << "Attached Shaders:" << attached << "\n";
    report << "Link status=" << linked << "\n";
    if (result) {
        glUseProgram(mProgram);
        SetUniforms();
    }
    return finish(result);
}

void CGL_NGO_Shader::DeleteProgram()
{
    // GL postpones deleting a program in use and shaders still attached, so the program is
    // released and the shaders detached first.
    glUseProgram(0);
    if (mProgram) {
        if (mVertShader)
            glDetachShader(mProgram, mVertShader);
        if (mFragShader)
            glDetachShader(mProgram, mFragShader);
    }
    if (mVertShader)
        glDeleteShader(mVertShader);
    if (mFragShader)
        glDeleteShader(mFragShader);
    if (mProgram)
        glDeleteProgram(mProgram);
    mVertShader = mFragShader = mProgram = 0;
}

void CGL_NGO_Shader::Use(bool on)
{
    glUseProgram(on ? mProgram : 0);
}

// Gives -1 also for a uniform the GLSL compiler dropped because nothing uses it, so the message
// need not mean a misspelt name.
int CGL_NGO_Shader::Uniform(const char *name)
{
    const GLint location = glGetUniformLocation(mProgram, name);
    if (location == -1)
        std::cout << "***** uniform not found:" << name << "\n";
    return location;
}

bool CGL_NGO_Shader::SetUniform1i(const char *name, int v)
{
    const int l = Uniform(name);
    if (l == -1)
        return false;
    glUniform1i(l, v);
    return true;
}

bool CGL_NGO_Shader::SetUniform1f(const char *name, float v)
{
    const int l = Uniform(name);
    if (l == -1)
        return false;
    glUniform1f(l, v);
    return true;
}

bool CGL_NGO_Shader::SetUniform2f(const char *name, float a, float b)
{
    const int l = Uniform(name);
    if (l == -1)
        return false;
    glUniform2f(l, a, b);
    return true;
}

bool CGL_NGO_Shader::SetUniform3f(const char *name, float a, float b, float c)
{
    const int l = Uniform(name);
    if (l == -1)
        return false;
    glUniform3f(l, a, b, c);
    return true;
}

// Sets the constant value the attribute takes for every vertex while no array is enabled for it.
bool CGL_NGO_Shader::SetAttrib3f(const char *name, float a, float b, float c)
{
    const GLint l = glGetAttribLocation(mProgram, name);
    if (l == -1) {
        std::cout << "***** attrib not found:" << name << "\n";
        return false;
    }
    glVertexAttrib3f(GLuint(l), a, b, c);
    return true;
}

bool CGL_NGO_Shader::SetLightPosition(float x, float y, float z)
{
    return SetUniform3f("LightPosition", x, y, z);
}

// A sampler uniform holds a texture unit number, not a texture name: EarthDay reads unit 0 and
// EarthNight unit 1. Unit 1 is left active, so a following glBindTexture acts on it.
void CGL_NGO_ShaderNighttexture::SetUniforms()
{
    glActiveTexture(GL_TEXTURE0);
    SetUniform1i("EarthDay", 0);
    glActiveTexture(GL_TEXTURE1);
    SetUniform1i("EarthNight", 1);
    SetUniform3f("LightPosition", 1000, 0, 0);
}
