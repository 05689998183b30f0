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
    // The lit half as bright as the day globe draws the same picture: no shading by the
    // sun's height, which would leave most of that half far darker than the day view.
    vec3 dayColour = texture2D(EarthDay, vTexCoord).rgb;
    vec3 nightColour = texture2D(EarthNight, vTexCoord).rgb;
    gl_FragColor = vec4(mix(nightColour, dayColour, day), 1.0);
}
