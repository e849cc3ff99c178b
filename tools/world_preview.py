#!/usr/bin/env python3
"""Compose one world of content/worlds.json into a single picture.

The scenery is laid out in world units: x from 0 to 2048 to the right, y up from 0 at the
bottom, z the depth (larger z is further away and drawn first). The camera shows the full
width and is anchored at the bottom, so a picture of W x H pixels shows y from 0 up to
H / (W / 2048).

Every sprite is an SVG file assets/<collection>/<sprite>.svg whose width and height are its
size in world units; it is drawn centred on its object's position, with the object's scale
and rotation (degrees, counter-clockwise) and those of its parents. Sprites are drawn back to
front by world z, ties in file order. A sprite's colour multiplies its pixels; a "tinted"
sprite takes the red, green and blue of the day's tint, lerp(startColor, destinationColor,
dusk), and keeps its own alpha. The sun is drawn at lerp(start, dest, dusk).

The scenery components can be advanced by --time seconds (Clouds, CloudsRot, Rotate, Loop,
Pulse) to check their motion; at time 0 Loop and Pulse stand at their start values.

Examples:
  python3 tools/world_preview.py --world 3 --size 1920x1080 --dusk 0.5 -o /tmp/w3.png
  python3 tools/world_preview.py --world 7 --size 1024x768 --time 20 --svg /tmp/w7.svg -o /tmp/w7.png
"""

import argparse
import json
import math
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


# --- 2D affine matrices (a, b, c, d, e, f): x' = a x + c y + e, y' = b x + d y + f -----------

def mat_mul(m, n):
    a1, b1, c1, d1, e1, f1 = m
    a2, b2, c2, d2, e2, f2 = n
    return (a1 * a2 + c1 * b2, b1 * a2 + d1 * b2,
            a1 * c2 + c1 * d2, b1 * c2 + d1 * d2,
            a1 * e2 + c1 * f2 + e1, b1 * e2 + d1 * f2 + f1)


def mat_trs(x, y, rot_deg, sx, sy):
    r = math.radians(rot_deg)
    co, si = math.cos(r), math.sin(r)
    return (co * sx, si * sx, -si * sy, co * sy, x, y)


def mat_invert(m):
    a, b, c, d, e, f = m
    det = a * d - b * c
    if abs(det) < 1e-12:
        return (1, 0, 0, 1, -e, -f)
    ia, ib, ic, id_ = d / det, -b / det, -c / det, a / det
    return (ia, ib, ic, id_, -(ia * e + ic * f), -(ib * e + id_ * f))


# --- the scenery components --------------------------------------------------------------

def curve_default(t):
    """Keys (0, 0), (0.5, 1), (1, 0) with flat tangents, repeating."""
    t = t % 1.0
    u = t / 0.5 if t < 0.5 else (1.0 - t) / 0.5
    return u * u * (3 - 2 * u)


def wrap_cloud_x(x):
    while x > 1500:
        x -= 3000
    return x


def apply_components(obj, pos, rot, scale, t, parent_world):
    """Local position [x, y, z], rotation and scale [sx, sy] after `t` seconds of play."""
    pos = list(pos)
    scale = list(scale)
    for comp in obj.get("components", []):
        kind = comp.get("type")
        if kind == "Clouds":
            pos[0] = wrap_cloud_x(pos[0] + comp.get("speed", 120) * t)
        elif kind == "CloudsRot":
            speed = comp.get("speed", 120)
            y_ratio = comp.get("yRatio", 1)
            a0 = comp.get("startRotation", 0)
            a1 = comp.get("endRotation", 0)
            original_y = pos[1]
            x = wrap_cloud_x(pos[0] + speed * t)
            if a0 != a1:
                # the game works from x before its last step; at preview resolution they agree
                lerp_t = (x + 1500) / 3000
                rot = a0 + max(0.0, min(1.0, lerp_t)) * (a1 - a0)
                pos[1] = original_y - y_ratio * abs(2 * lerp_t - 1)
            pos[0] = x
        elif kind == "Rotate":
            rot += comp.get("rSpeed", -0.3) * 60.0 * t
        elif kind == "Loop":
            cycle = comp.get("cycleTime", 1) or 1
            v = max(0.0, min(1.0, curve_default(t / cycle)))
            s = comp.get("startPosition", pos)
            e = comp.get("endPosition", pos)
            p = [s[i] + (e[i] - s[i]) * v for i in range(3)]
            if comp.get("localSpace", False):
                pos = p
            else:
                inv = mat_invert(parent_world)
                pos = [inv[0] * p[0] + inv[2] * p[1] + inv[4],
                       inv[1] * p[0] + inv[3] * p[1] + inv[5], p[2]]
        elif kind == "Pulse":
            cycle = comp.get("cycleTime", 1) or 1
            v = max(0.0, min(1.0, curve_default(t / cycle)))
            s = comp.get("startScale", [1, 1, 1])
            e = comp.get("endScale", [1, 1, 1])
            scale = [s[0] + (e[0] - s[0]) * v, s[1] + (e[1] - s[1]) * v]
    return pos, rot, scale


# --- sprites ----------------------------------------------------------------------------

_sprite_cache = {}


def load_sprite(assets, collection, sprite):
    key = (collection, sprite)
    if key in _sprite_cache:
        return _sprite_cache[key]
    path = os.path.join(assets, collection, sprite + ".svg")
    try:
        with open(path, encoding="utf-8") as fh:
            text = fh.read()
    except OSError:
        print("missing sprite: %s/%s" % (collection, sprite), file=sys.stderr)
        _sprite_cache[key] = None
        return None
    head = re.search(r"<svg\b[^>]*>", text, re.S)
    tail = text.rfind("</svg>")
    if not head or tail < 0:
        print("not an SVG: " + path, file=sys.stderr)
        _sprite_cache[key] = None
        return None
    tag = head.group(0)

    def attr(name):
        m = re.search(r'\s%s="([^"]*)"' % name, tag)
        return m.group(1) if m else None

    w, h = float(attr("width")), float(attr("height"))
    view_box = attr("viewBox") or "0 0 %g %g" % (w, h)
    body = text[head.end():tail]
    _sprite_cache[key] = (w, h, view_box, body)
    return _sprite_cache[key]


def prefixed(body, prefix):
    """The sprite's content with its ids made unique for this copy."""
    body = re.sub(r'\bid="([^"]+)"', lambda m: 'id="%s%s"' % (prefix, m.group(1)), body)
    body = re.sub(r'url\(#([^)]+)\)', lambda m: 'url(#%s%s)' % (prefix, m.group(1)), body)
    body = re.sub(r'href="#([^"]+)"', lambda m: 'href="#%s%s"' % (prefix, m.group(1)), body)
    return body


# --- the world ----------------------------------------------------------------------------

def lerp(a, b, t):
    return [a[i] + (b[i] - a[i]) * t for i in range(len(a))]


def collect(world, t, dusk, hq):
    """Draw items (z, order, matrix, collection, sprite, colour) of the world."""
    tint = lerp(world.get("startColor", [1, 1, 1, 1]), world.get("destinationColor", [1, 1, 1, 1]), dusk)
    items = []
    counter = [0]

    def visit(obj, parent_m, parent_z):
        if not hq and obj.get("name") == "ExtraFX":
            return
        pos = obj.get("position", [0, 0, 0])
        pos = list(pos) + [0] * (3 - len(pos))
        scale = obj.get("scale", [1, 1])
        rot = obj.get("rotation", 0)
        pos, rot, scale = apply_components(obj, pos, rot, scale, t, parent_m)
        m = mat_mul(parent_m, mat_trs(pos[0], pos[1], rot, scale[0], scale[1]))
        z = parent_z + pos[2]
        order = counter[0]
        counter[0] += 1
        if obj.get("sprite"):
            color = list(obj.get("color", [1, 1, 1, 1]))
            if obj.get("tinted"):
                color = [tint[0], tint[1], tint[2], color[3]]
            items.append((z, order, m, obj.get("collection"), obj["sprite"], color))
        for child in obj.get("children", []):
            visit(child, m, z)

    identity = (1, 0, 0, 1, 0, 0)
    for obj in world.get("objects", []):
        visit(obj, identity, 0.0)
    sun = world.get("sun")
    if sun:
        p = lerp(sun["start"], sun["dest"], dusk)
        items.append((p[2], -1, mat_trs(p[0], p[1], 0, 1, 1), sun["collection"], sun["sprite"], [1, 1, 1, 1]))
    items.sort(key=lambda it: (-it[0], it[1]))
    return items


def compose(world, assets, width, height, t, dusk, hq, background, region=None):
    k = width / 2048.0
    x0, y0 = 0.0, 0.0
    if region:
        # a close-up: the world rectangle x0..x1, y0..y1 fills the picture's width
        x0, y0, x1, _ = region
        k = width / float(x1 - x0)
    out = ['<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
           'width="%d" height="%d" viewBox="0 0 %d %d">' % (width, height, width, height)]
    if background:
        out.append('<rect width="%d" height="%d" fill="%s"/>' % (width, height, background))
    # world units, y up, bottom-anchored -> picture pixels
    out.append('<g transform="matrix(%g 0 0 %g %g %g)">' % (k, -k, -k * x0, height + k * y0))
    filters = {}
    defs = []
    for n, (z, order, m, coll, name, color) in enumerate(collect(world, t, dusk, hq)):
        sprite = load_sprite(assets, coll, name)
        if sprite is None:
            continue
        w, h, view_box, body = sprite
        # sprite pixels (y down, origin top left) -> local units centred, y up
        sm = mat_mul(m, (1, 0, 0, -1, -w / 2.0, h / 2.0))
        attrs = 'transform="matrix(%.6g %.6g %.6g %.6g %.6g %.6g)"' % sm
        if any(abs(c - 1) > 1e-6 for c in color):
            key = tuple(round(c, 5) for c in color)
            if key not in filters:
                fid = "tint%d" % len(filters)
                filters[key] = fid
                defs.append('<filter id="%s" filterUnits="userSpaceOnUse" x="-20000" y="-20000" width="40000" '
                            'height="40000" color-interpolation-filters="sRGB"><feColorMatrix type="matrix" '
                            'values="%g 0 0 0 0 0 %g 0 0 0 0 0 %g 0 0 0 0 0 %g 0"/></filter>'
                            % ((fid,) + key))
            attrs += ' filter="url(#%s)"' % filters[key]
        out.append('<g %s><svg x="0" y="0" width="%g" height="%g" viewBox="%s" overflow="hidden">%s</svg></g>'
                   % (attrs, w, h, view_box, prefixed(body, "s%d_" % n)))
    out.append('</g>')
    if defs:
        out.insert(1, '<defs>%s</defs>' % "".join(defs))
    out.append('</svg>')
    return "\n".join(out)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--world", type=int, required=True, help="world id (1 to 10)")
    ap.add_argument("--size", default="1920x1080", help="picture size in pixels, WxH")
    ap.add_argument("--dusk", type=float, default=0.0, help="time of day from 0 (start) to 1 (dusk)")
    ap.add_argument("--time", type=float, default=0.0, help="seconds of play for the moving decorations")
    ap.add_argument("--low", action="store_true", help="low quality: without the ExtraFX group")
    ap.add_argument("--json", default=os.path.join(ROOT, "content", "worlds.json"))
    ap.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    ap.add_argument("--background", default="#000000", help="colour behind everything ('' for none)")
    ap.add_argument("--region", help="close-up of the world rectangle X0,Y0,X1,Y1 (its width fills the picture)")
    ap.add_argument("--svg", help="also keep the composed SVG here")
    ap.add_argument("-o", "--output", required=True, help="PNG file to write")
    args = ap.parse_args()

    try:
        width, height = (int(v) for v in args.size.lower().split("x"))
    except ValueError:
        ap.error("--size must look like 1920x1080")
    with open(args.json, encoding="utf-8") as fh:
        worlds = json.load(fh)["worlds"]
    world = next((w for w in worlds if w.get("id") == args.world), None)
    if world is None:
        ap.error("no world %d in %s" % (args.world, args.json))
    dusk = max(0.0, min(1.0, args.dusk))
    region = [float(v) for v in args.region.split(",")] if args.region else None
    svg = compose(world, args.assets, width, height, args.time, dusk, not args.low, args.background, region)
    svg_path = args.svg
    tmp = None
    if not svg_path:
        tmp = tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8")
        svg_path = tmp.name
        tmp.close()
    with open(svg_path, "w", encoding="utf-8") as fh:
        fh.write(svg)
    try:
        subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-o", args.output, svg_path],
                       check=True)
    finally:
        if tmp:
            os.unlink(svg_path)
    shown = "region %s" % args.region if region else "y 0..%d" % round(height * 2048 / width)
    print("%s: world %d, %dx%d pixels, %s shown, dusk %.2f, time %.1f s"
          % (args.output, args.world, width, height, shown, dusk, args.time))


if __name__ == "__main__":
    main()
