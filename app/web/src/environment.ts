// The world around the game's objects: sky, sun, fog, the sea with its waves and a few far
// islets on the horizon.
import * as THREE from 'three';
import { Kit, hash } from './kit';
import { propMaterial } from './looks';
import { skyTexture } from './textures';

export const WATER_LEVEL = -0.6;
const HORIZON = 0xcfeeff;
const UNDER_SEA = 0x1b6e8c;

const waterVertex = /* glsl */ `
uniform float uTime;
varying vec3 vWorld;
#include <fog_pars_vertex>
void main() {
  vec4 w = modelMatrix * vec4(position, 1.0);
  float t = uTime;
  w.y += 0.07 * sin(w.x * 0.35 + t * 1.3) + 0.05 * sin(w.z * 0.45 - t * 1.1) + 0.03 * sin((w.x + w.z) * 0.9 + t * 2.1);
  vWorld = w.xyz;
  vec4 mvPosition = viewMatrix * w;
  gl_Position = projectionMatrix * mvPosition;
  #include <fog_vertex>
}`;

const waterFragment = /* glsl */ `
uniform float uTime;
uniform vec3 uShallow;
uniform vec3 uDeep;
uniform vec3 uSunDir;
varying vec3 vWorld;
#include <fog_pars_fragment>
void main() {
  // faceted normals from the screen-space derivatives: a low-poly sea
  vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
  if (n.y < 0.0) n = -n;
  vec3 view = normalize(cameraPosition - vWorld);
  float fres = pow(1.0 - max(dot(n, view), 0.0), 3.0);
  float diff = max(dot(n, uSunDir), 0.0);
  vec3 col = mix(uShallow, uDeep, clamp(0.45 + 0.55 * fres, 0.0, 1.0));
  col *= 0.78 + 0.3 * diff;
  vec3 h = normalize(uSunDir + view);
  float spec = pow(max(dot(n, h), 0.0), 90.0);
  // sparkles that come and go with the waves
  vec2 cell = floor(vWorld.xz * 3.0);
  float sparkle = step(0.996, fract(sin(dot(cell, vec2(12.9898, 78.233)) + floor(uTime * 1.5)) * 43758.5453));
  vec2 inCell = fract(vWorld.xz * 3.0) - 0.5;
  sparkle *= smoothstep(0.2, 0.0, length(inCell));
  // soft bands of lighter water drifting across
  float band = smoothstep(0.75, 1.0, sin(vWorld.x * 0.18 + vWorld.z * 0.11 + uTime * 0.6) * sin(vWorld.z * 0.23 - uTime * 0.4));
  col = mix(col, uShallow * 1.25, band * 0.25);
  col += vec3(1.0) * (spec * 0.6 + sparkle * 0.6);
  gl_FragColor = vec4(col, 0.78 + 0.18 * fres);
  #include <tonemapping_fragment>
  #include <colorspace_fragment>
  #include <fog_fragment>
}`;

export class Environment {
  readonly sun: THREE.DirectionalLight;
  private readonly water: THREE.Mesh;
  private readonly waterMaterial: THREE.ShaderMaterial;
  private readonly sunOffset = new THREE.Vector3(-22, 38, 18);
  private underwater = false;
  private above?: { background: THREE.Scene['background']; color: number; near: number; far: number };

  constructor(private readonly scene: THREE.Scene, shadowSize: number) {
    scene.background = skyTexture();
    scene.fog = new THREE.Fog(HORIZON, 70, 190);

    scene.add(new THREE.HemisphereLight(0xe6f6ff, 0x6d8f4a, 1.25));
    const sun = new THREE.DirectionalLight(0xfff1d6, 2.6);
    sun.castShadow = true;
    sun.shadow.mapSize.set(shadowSize, shadowSize);
    const s = sun.shadow.camera;
    s.left = -26;
    s.right = 26;
    s.top = 26;
    s.bottom = -26;
    s.near = 1;
    s.far = 120;
    sun.shadow.bias = -0.0006;
    sun.shadow.normalBias = 0.03;
    sun.shadow.radius = 3;
    scene.add(sun, sun.target);
    this.sun = sun;

    this.waterMaterial = new THREE.ShaderMaterial({
      uniforms: {
        ...THREE.UniformsUtils.clone(THREE.UniformsLib.fog),
        uTime: { value: 0 },
        uShallow: { value: new THREE.Color(0x39c6dd) },
        uDeep: { value: new THREE.Color(0x1565b8) },
        uSunDir: { value: this.sunOffset.clone().normalize() },
      },
      vertexShader: waterVertex,
      fragmentShader: waterFragment,
      transparent: true,
      fog: true,
      depthWrite: false,
    });
    // dense near the island, coarse far away
    const g = new THREE.PlaneGeometry(420, 420, 140, 140).rotateX(-Math.PI / 2);
    this.water = new THREE.Mesh(g, this.waterMaterial);
    this.water.position.y = WATER_LEVEL;
    this.water.renderOrder = 1;
    this.water.frustumCulled = false;
    scene.add(this.water);

    // the sea floor, so the water reads deep where there is no land
    const floor = new THREE.Mesh(new THREE.PlaneGeometry(600, 600).rotateX(-Math.PI / 2), new THREE.MeshBasicMaterial({ color: 0x1a5f9e }));
    floor.position.y = -5;
    scene.add(floor);
    scene.add(this.islets());
  }

  private islets(): THREE.Mesh {
    const k = new Kit();
    for (let i = 0; i < 9; i++) {
      const a = (i / 9) * Math.PI * 2 + hash(i, 1, 1);
      const r = 110 + hash(i, 2, 1) * 40;
      const x = Math.cos(a) * r + 20;
      const z = Math.sin(a) * r;
      const s = 4 + hash(i, 3, 1) * 6;
      k.cylinder(s, s * 1.4, 2, 0xf2dca0, [x, -0.9, z], undefined, 7);
      k.cylinder(s * 0.8, s, 1.2, 0x79c24a, [x, 0.4, z], undefined, 7);
      for (let j = 0; j < 3; j++) {
        const tx = x + (hash(i, j, 4) - 0.5) * s;
        const tz = z + (hash(j, i, 4) - 0.5) * s;
        k.cylinder(0.3, 0.4, 4, 0x9c6b3f, [tx, 2.6, tz], undefined, 5);
        k.cone(2, 2.5, 0x3f9b3f, [tx, 5.2, tz], undefined, 6);
      }
    }
    const m = new THREE.Mesh(k.geometry(), propMaterial);
    m.receiveShadow = false;
    return m;
  }

  // The fishing shot's underwater view: the surface seen from below, the water's own colour
  // closing in with distance instead of the sky.
  setUnderwater(on: boolean): void {
    if (on === this.underwater) return;
    this.underwater = on;
    this.waterMaterial.side = on ? THREE.DoubleSide : THREE.FrontSide;
    this.waterMaterial.needsUpdate = true;
    const fog = this.scene.fog as THREE.Fog;
    if (on) {
      this.above = { background: this.scene.background, color: fog.color.getHex(), near: fog.near, far: fog.far };
      this.scene.background = new THREE.Color(UNDER_SEA);
      fog.color.set(UNDER_SEA);
      fog.near = 4;
      fog.far = 30;
    } else if (this.above) {
      this.scene.background = this.above.background;
      fog.color.set(this.above.color);
      fog.near = this.above.near;
      fog.far = this.above.far;
    }
  }

  // Keeps the sun's shadow box over what the camera looks at, snapped to its texels so the
  // shadows do not shimmer as the view moves.
  update(time: number, focus: THREE.Vector3): void {
    this.waterMaterial.uniforms.uTime.value = time;
    const texel = 52 / this.sun.shadow.mapSize.x;
    const fx = Math.round(focus.x / texel) * texel;
    const fz = Math.round(focus.z / texel) * texel;
    this.sun.target.position.set(fx, 0, fz);
    this.sun.position.set(fx + this.sunOffset.x, this.sunOffset.y, fz + this.sunOffset.z);
    this.water.position.x = Math.round(focus.x / 3) * 3;
    this.water.position.z = Math.round(focus.z / 3) * 3;
  }
}
