/*
 * Compiles two shader stages and links them into one program. Each failure path reads the driver's
 * log first, then frees the GL objects made so far and throws, because the destructor does not run
 * for an object whose constructor threw.
 */
#include "frontend/window/GlProgram.h"

#include <stdexcept>
#include <vector>

namespace {

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminator and is 0 without a log. Keeping at least one zero
    // byte makes the result a valid empty string then.
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

GLuint compile(const char* name, GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = shaderLog(shader);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("the ") + name +
                                 (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                 " shader does not compile: " + log);
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(const char* name, const char* vertexSource, const char* fragmentSource) {
    const GLuint vs = compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    // The vertex shader is still held only by vs here, so it has to be deleted by hand if the
    // fragment stage throws.
    try {
        fs = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Deleting an attached shader only marks it; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
        glGetProgramInfoLog(id_, static_cast<GLsizei>(text.size()), nullptr, text.data());
        glDeleteProgram(id_);
        id_ = 0;
        throw std::runtime_error(std::string("the ") + name +
                                 " shader program does not link: " + text.data());
    }
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}
