// Day/night globe: passes the texture coordinate, the surface normal and the direction to the
// light (both in object space) to the fragment stage.
#version 120

uniform vec3 LightPosition;

varying vec2 vTexCoord;
varying vec3 vNormal;
varying vec3 vToLight;

void main()
{
    vTexCoord = gl_MultiTexCoord0.st;
    vNormal = gl_Normal;
    vToLight = LightPosition - gl_Vertex.xyz;
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
