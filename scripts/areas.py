#!/usr/bin/env python3
"""The game's three areas as templates (assets/templates/Area*.json): terrain with relief, sky,
sun, fog, music, bounds, rocks, cliffs, trees, ponds and atmosphere zones.

  scripts/areas.py build               writes the area templates and their materials
  scripts/areas.py height AREA X Z     the ground height of AREA at world (X, Z), for placing things

Each area covers 200 x 200 units around the level's origin. The player animal starts at
(40, -40) on a small flat clearing that every area keeps at the same height, so one gameplay
scene serves them all."""
import json
import math
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RES = 65
SIZE = 200.0
ORIGIN = -100.0
SPAWN = (40.0, -40.0)
SPAWN_GROUND = 0.4


def smooth(a, b, t):
    t = min(max((t - a) / (b - a), 0.0), 1.0)
    return t * t * (3 - 2 * t)


def clearing(x, z, h, centre=SPAWN, inner=9.0, outer=18.0, level=SPAWN_GROUND):
    d = math.hypot(x - centre[0], z - centre[1])
    return level + (h - level) * smooth(inner, outer, d)


def meadow(x, z):
    h = 1.3 + 0.9 * math.sin(x / 23.0) * math.cos(z / 19.0) + 0.5 * math.sin((x + z) / 31.0 + 0.7)
    return clearing(x, z, h)


def forest(x, z):
    h = 1.8 + 1.4 * math.sin(x / 17.0 + 1.0) * math.sin(z / 21.0) + 0.6 * math.cos((x - z) / 13.0)
    return clearing(x, z, h)


def hills(x, z):
    ridge = 3.2 * abs(math.sin(x / 28.0 + 0.4)) * (0.6 + 0.4 * math.cos(z / 37.0))
    h = 1.0 + ridge + 1.2 * math.sin(z / 15.0) * math.cos(x / 41.0)
    # A valley from the clearing towards the middle, where the animals run.
    valley = smooth(6.0, 22.0, abs((x - z) / math.sqrt(2.0) - 0.0 + (x + z) * 0.0))
    h = 0.6 + (h - 0.6) * valley
    return clearing(x, z, h)


AREAS = {
    "Meadow": {
        "height": meadow, "top": 6.0,
        "ground": [0.36, 0.6, 0.26], "sky": [0.55, 0.7, 0.92, 1], "sun": [1, 0.95, 0.85], "sunIntensity": 1.1,
        "sunRotation": [50, -30, 0], "ambient": [0.42, 0.45, 0.5], "fog": [0.72, 0.8, 0.86], "fogDensity": 0.011,
        "music": "music_meadow",
    },
    "Forest": {
        "height": forest, "top": 6.0,
        "ground": [0.2, 0.4, 0.18], "sky": [0.42, 0.56, 0.58, 1], "sun": [0.9, 0.95, 0.8], "sunIntensity": 0.85,
        "sunRotation": [60, 20, 0], "ambient": [0.3, 0.38, 0.32], "fog": [0.45, 0.55, 0.48], "fogDensity": 0.02,
        "music": "music_forest",
    },
    "Hills": {
        "height": hills, "top": 8.0,
        "ground": [0.52, 0.46, 0.36], "sky": [0.85, 0.55, 0.45, 1], "sun": [1, 0.7, 0.45], "sunIntensity": 0.9,
        "sunRotation": [14, -60, 0], "ambient": [0.45, 0.36, 0.36], "fog": [0.8, 0.6, 0.52], "fogDensity": 0.014,
        "music": "music_hills_dusk",
    },
}


def samples(area):
    f, top = AREAS[area]["height"], AREAS[area]["top"]
    cell = SIZE / (RES - 1)
    return [[f(ORIGIN + i * cell, ORIGIN + j * cell) for i in range(RES)] for j in range(RES)]


def ground(area, x, z):
    """The ground height as the game's terrain has it: the same two triangles per cell."""
    s = samples_cache(area)
    cell = SIZE / (RES - 1)
    gx = min(max((x - ORIGIN) / cell, 0.0), RES - 1.0)
    gz = min(max((z - ORIGIN) / cell, 0.0), RES - 1.0)
    i, j = min(int(gx), RES - 2), min(int(gz), RES - 2)
    fx, fz = gx - i, gz - j
    top = AREAS[area]["top"]
    q = lambda a, b: round(s[b][a] / top, 4) * top
    h00, h10, h01, h11 = q(i, j), q(i + 1, j), q(i, j + 1), q(i + 1, j + 1)
    if fx + fz <= 1.0:
        return h00 + fx * (h10 - h00) + fz * (h01 - h00)
    return h11 + (1 - fx) * (h01 - h11) + (1 - fz) * (h10 - h11)


_cache = {}


def samples_cache(area):
    if area not in _cache:
        _cache[area] = samples(area)
    return _cache[area]


def at(area, x, z, lift=0.0):
    return [x, round(ground(area, x, z) + lift, 2), z]


def obstacle(area, template, name, x, z, rot=0, scale=None, sink=0.2):
    o = {"template": template, "name": name, "position": at(area, x, z, -sink), "rotation": [0, rot, 0]}
    if scale:
        o["scale"] = scale
    return o


def scatter(seed, count, avoid, radius=85.0):
    """Deterministic spots spread over the area, kept off the clearing and the given places."""
    out, k = [], seed
    while len(out) < count:
        k = (k * 1103515245 + 12345) % 2147483648
        x = (k % 10000) / 10000.0 * 2 * radius - radius
        k = (k * 1103515245 + 12345) % 2147483648
        z = (k % 10000) / 10000.0 * 2 * radius - radius
        if all(math.hypot(x - a, z - b) > r for a, b, r in avoid):
            out.append((round(x, 1), round(z, 1)))
    return out


def bounds():
    walls = [("North", [0, 3, 99], [200, 10, 1]), ("South", [0, 3, -99], [200, 10, 1]),
             ("East", [99, 3, 0], [1, 10, 200]), ("West", [-99, 3, 0], [1, 10, 200])]
    return {"name": "Bounds", "children": [
        {"name": n, "tag": "Wall", "position": p, "components": [{"type": "BoxCollider", "size": s}]}
        for n, p, s in walls]}


def zone(name, area_root, pos, size, sky, sky_dark, light_dark, fog_dark, look):
    return {"name": name, "position": pos, "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": size},
        {"type": "AtmoXfade", "skyMat": "Sky" + area_root, "skyBright": sky, "skyDark": sky_dark,
         "dirLight": "Area" + area_root + "/Sun", "lightBright": look["sun"] + [1], "lightDark": light_dark,
         "minLightIntensity": 0.35, "maxLightIntensity": look["sunIntensity"], "useRenderFog": True,
         "fogBright": look["fog"] + [1], "fogDark": fog_dark, "minFog": look["fogDensity"],
         "maxFog": look["fogDensity"] * 2.5, "fadeTime": 6}]}


def rows_on_lines(path):
    """The terrain's height samples one grid row to a line, not one number to a line."""
    with open(path) as f:
        text = f.read()
    m = re.search(r'( *)"heights": \[\n(.*?)\n *\]', text, re.S)
    values = [v.strip() for v in m.group(2).split(",")]
    pad = m.group(1) + "  "
    rows = [pad + ", ".join(values[i:i + RES]) for i in range(0, len(values), RES)]
    text = text[:m.start()] + m.group(1) + '"heights": [\n' + ",\n".join(rows) + "\n" + m.group(1) + "]" + text[m.end():]
    with open(path, "w") as f:
        f.write(text)


def build():
    keep = [(SPAWN[0], SPAWN[1], 22.0), (0, 0, 14.0)]
    for area, look in AREAS.items():
        top = look["top"]
        s = samples(area)
        heights = [round(v / top, 4) for row in s for v in row]
        root = "Area" + area
        children = [
            {"name": "Environment", "components": [
                {"type": "RenderSettings", "fog": True, "fogColor": look["fog"], "fogDensity": look["fogDensity"],
                 "ambientLight": look["ambient"], "skybox": "Sky" + area, "sun": root + "/Sun"}]},
            {"name": "Sun", "rotation": look["sunRotation"], "components": [
                {"type": "Light", "lightType": "Directional", "color": look["sun"],
                 "intensity": look["sunIntensity"]}]},
            {"name": "Terrain", "tag": "Terrain", "position": [ORIGIN, 0, ORIGIN], "components": [
                {"type": "TerrainCollider", "size": [SIZE, top, SIZE], "resolution": RES, "heights": heights},
                {"type": "MeshRenderer", "mesh": "terrain", "material": "Ground" + area}]},
            bounds(),
            {"name": "Music", "components": [{"type": "AreaMusic", "clip": look["music"]}]},
        ]
        things = []
        if area == "Meadow":
            for i, (x, z) in enumerate(scatter(11, 14, keep)):
                things.append(obstacle(area, "Rock", "Rock%d" % i, x, z, rot=i * 37))
            for i, (x, z) in enumerate(scatter(5, 10, keep + [(p[0], p[1], 6) for p in scatter(11, 14, keep)])):
                things.append(obstacle(area, "Tree", "Tree%d" % i, x, z, rot=i * 53, sink=0.1))
            things.append(obstacle(area, "Pond", "Pond", -35, 30, sink=-0.05))
            things.append(obstacle(area, "Pond", "Pond (1)", 45, 45, scale=[1.4, 1, 0.8], sink=-0.05))
            things.append(obstacle(area, "Cliff", "Cliff", -70, -60, rot=30))
            things.append(zone("ValleyShade", area, at(area, -55, -55, 2), [40, 8, 40], look["sky"],
                               [0.35, 0.4, 0.5, 1], [0.6, 0.6, 0.7, 1], [0.5, 0.55, 0.6, 1], look))
        elif area == "Forest":
            spots = scatter(23, 46, keep, radius=90)
            for i, (x, z) in enumerate(spots):
                things.append(obstacle(area, "Pine" if i % 3 else "Tree", "Tree%d" % i, x, z, rot=i * 41, sink=0.1))
            for i, (x, z) in enumerate(scatter(29, 8, keep + [(a, b, 4) for a, b in spots])):
                things.append(obstacle(area, "Rock", "Rock%d" % i, x, z, rot=i * 61))
            things.append(obstacle(area, "Pond", "Pond", 10, 50, scale=[1.2, 1, 1.2], sink=-0.05))
            for i, (x, z) in enumerate([(-70, -20), (-62, 60), (66, 58), (70, 0)]):
                things.append(obstacle(area, "Thorns", "Thorns%d" % i, x, z, rot=i * 47, sink=0.1))
            things.append(zone("DeepShade", area, at(area, -30, 10, 2), [70, 10, 80], look["sky"],
                               [0.15, 0.22, 0.2, 1], [0.45, 0.55, 0.45, 1], [0.22, 0.3, 0.26, 1], look))
        else:
            for i, (x, z, r) in enumerate([(-60, 20, 20), (-20, 70, 75), (60, 25, 110), (25, 75, 5), (-75, -35, 60),
                                           (70, -75, 150)]):
                things.append(obstacle(area, "Cliff", "Cliff%d" % i, x, z, rot=r, sink=0.6))
            for i, (x, z) in enumerate(scatter(31, 16, keep)):
                things.append(obstacle(area, "Rock", "Rock%d" % i, x, z, rot=i * 29))
            for i, (x, z) in enumerate(scatter(37, 6, keep)):
                things.append(obstacle(area, "Pine", "Pine%d" % i, x, z, rot=i * 67, sink=0.1))
            things.append(zone("Cave", area, at(area, -62, 26, 2), [26, 8, 14], look["sky"],
                               [0.1, 0.08, 0.1, 1], [0.3, 0.25, 0.25, 1], [0.2, 0.16, 0.16, 1], look))
        children += things
        template = {"name": root, "children": children}
        path = os.path.join(ROOT, "assets/templates", root + ".json")
        with open(path, "w") as f:
            json.dump(template, f)
        subprocess.run([os.path.join(ROOT, "scripts/format-json"), path], check=True)
        rows_on_lines(path)
        for name, value in [("Sky" + area, {"name": "Sky" + area, "color": [1, 1, 1],
                                            "colors": {"_Tint": look["sky"]}, "floats": {"_Rotation": 0}}),
                            ("Ground" + area, {"name": "Ground" + area, "color": look["ground"]})]:
            with open(os.path.join(ROOT, "assets/materials", name + ".json"), "w") as f:
                json.dump(value, f)
                f.write("\n")


if __name__ == "__main__":
    if len(sys.argv) >= 2 and sys.argv[1] == "build":
        build()
    elif len(sys.argv) == 5 and sys.argv[1] == "height":
        print("%.2f" % ground(sys.argv[2], float(sys.argv[3]), float(sys.argv[4])))
    else:
        sys.exit(__doc__)
