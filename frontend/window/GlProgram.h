#pragma once

#include <GLES3/gl3.h>

#include <glm/glm.hpp>
#include <string>

// A linked GLSL ES 3.00 program. Construction throws std::runtime_error with the driver's log
// when a stage does not compile or the program does not link.
class GlProgram {
  public:
    GlProgram(const char* name, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void use() const { glUseProgram(id_); }
    GLuint id() const { return id_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

    static void set(GLint location, float v) { glUniform1f(location, v); }
    static void set(GLint location, int v) { glUniform1i(location, v); }
    static void set(GLint location, const glm::vec3& v) { glUniform3f(location, v.x, v.y, v.z); }
    static void set(GLint location, const glm::vec4& v) {
        glUniform4f(location, v.x, v.y, v.z, v.w);
    }
    static void set(GLint location, const glm::mat3& m) {
        glUniformMatrix3fv(location, 1, GL_FALSE, &m[0][0]);
    }
    static void set(GLint location, const glm::mat4& m) {
        glUniformMatrix4fv(location, 1, GL_FALSE, &m[0][0]);
    }

  private:
    GLuint id_ = 0;
};
