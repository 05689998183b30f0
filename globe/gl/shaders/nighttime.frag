// Day/night globe: the day image where the sun shines, the night image (city lights) on the
// dark side, with a soft twilight band between them.
#version 120

uniform sampler2D EarthDay;
uniform sampler2D EarthNight;

varying vec2 vTexCoord;
varying vec3 vNormal;
varying vec3 vToLight;

void main()
{
    float light = dot(normalize(vNormal), normalize(vToLight));
    float day = smoothstep(-0.1, 0.1, light);
    vec3 dayColour = texture2D(EarthDay, vTexCoord).rgb * (0.25 + 0.75 * max(light, 0.0));
    vec3 nightColour = texture2D(EarthNight, vTexCoord).rgb;
    gl_FragColor = vec4(mix(nightColour, dayColour, day), 1.0);
}
