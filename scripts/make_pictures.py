#!/usr/bin/env python3
"""Draws the game's small pictures (uniform piece icons, money, buttons, panels) as PNG files.

Everything is simple flat shapes drawn here, with 4x4 supersampling for soft edges; the output is
deterministic, so running it again gives the same bytes. Only the standard library is used (the PNG
is written with zlib and struct).

    scripts/make_pictures.py [--out content/Pictures]
"""
import argparse
import json
import math
import os
import struct
import zlib

SAMPLES = 4  # per axis, per pixel


def write_png(path, width, height, rgba):
    """rgba: bytes of width*height*4, rows from the top."""
    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    rows = b"".join(b"\x00" + bytes(rgba[y * width * 4:(y + 1) * width * 4]) for y in range(height))
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def in_polygon(points, x, y):
    """Even-odd rule."""
    result = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


class Canvas:
    """A picture drawn from shapes; each shape is a coverage test on sample points."""

    def __init__(self, width, height):
        self.w, self.h = width, height
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]  # premultiplied floats

    def fill(self, inside, color, bbox=None):
        """inside(x, y) -> bool in pixel units; color (r, g, b) or (r, g, b, a) 0..255."""
        r, g, b = (c / 255.0 for c in color[:3])
        a = (color[3] / 255.0) if len(color) > 3 else 1.0
        x0, y0, x1, y1 = bbox or (0, 0, self.w, self.h)
        x0, y0 = max(0, int(math.floor(x0))), max(0, int(math.floor(y0)))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        step = 1.0 / SAMPLES
        for y in range(y0, y1):
            for x in range(x0, x1):
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        if inside(x + (sx + 0.5) * step, y + (sy + 0.5) * step):
                            hits += 1
                if not hits:
                    continue
                cov = a * hits / (SAMPLES * SAMPLES)
                p = self.px[y * self.w + x]
                p[0] = r * cov + p[0] * (1 - cov)
                p[1] = g * cov + p[1] * (1 - cov)
                p[2] = b * cov + p[2] * (1 - cov)
                p[3] = cov + p[3] * (1 - cov)

    # Shapes ---------------------------------------------------------------------------------------
    def circle(self, cx, cy, r, color):
        self.ellipse(cx, cy, r, r, color)

    def ellipse(self, cx, cy, rx, ry, color, top_half=False):
        def inside(x, y):
            if top_half and y > cy:
                return False
            return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0
        self.fill(inside, color, (cx - rx, cy - ry, cx + rx, cy + ry))

    def ring(self, cx, cy, r_out, r_in, color):
        def inside(x, y):
            d = (x - cx) ** 2 + (y - cy) ** 2
            return r_in * r_in <= d <= r_out * r_out
        self.fill(inside, color, (cx - r_out, cy - r_out, cx + r_out, cy + r_out))

    def rect(self, x0, y0, x1, y1, color, radius=0.0):
        def inside(x, y):
            if not (x0 <= x <= x1 and y0 <= y <= y1):
                return False
            if radius <= 0:
                return True
            qx = max(x0 + radius - x, 0, x - (x1 - radius))
            qy = max(y0 + radius - y, 0, y - (y1 - radius))
            return qx * qx + qy * qy <= radius * radius
        self.fill(inside, color, (x0, y0, x1, y1))

    def polygon(self, points, color):
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.fill(lambda x, y: in_polygon(points, x, y), color, (min(xs), min(ys), max(xs), max(ys)))

    def clip_band(self, points, y0, y1, color):
        """The part of a polygon between two heights (stripes on clothes)."""
        xs = [p[0] for p in points]
        self.fill(lambda x, y: y0 <= y <= y1 and in_polygon(points, x, y), color, (min(xs), y0, max(xs), y1))

    def cross(self, cx, cy, size, thickness, color):
        h = size / 2.0
        t = thickness / 2.0
        self.rect(cx - t, cy - h, cx + t, cy + h, color)
        self.rect(cx - h, cy - t, cx + h, cy + t, color)

    def rgba(self):
        out = bytearray()
        for r, g, b, a in self.px:
            if a > 0:
                out += bytes((round(min(1, r / a) * 255), round(min(1, g / a) * 255), round(min(1, b / a) * 255), round(a * 255)))
            else:
                out += b"\x00\x00\x00\x00"
        return bytes(out)

    def save(self, path):
        write_png(path, self.w, self.h, self.rgba())


def shade(color, k):
    return tuple(max(0, min(255, round(c * k))) for c in color[:3])


# The uniforms: main colour and accent, as the game's look describes them.
UNIFORMS = {
    "FireFighter": {"main": (226, 84, 36), "accent": (250, 206, 40)},
    "Militar": {"main": (104, 122, 52), "accent": (70, 84, 36)},
    "Paramedic": {"main": (244, 246, 244), "accent": (36, 168, 84)},
    "Police": {"main": (32, 48, 112), "accent": (236, 192, 60)},
}

JACKET = [(14, 14), (24, 10), (40, 10), (50, 14), (60, 34), (52, 38), (48, 30), (48, 56), (16, 56), (16, 30), (12, 38), (4, 34)]
PANTS = [(16, 8), (48, 8), (52, 58), (36, 58), (32, 26), (28, 58), (12, 58)]
BOOT_LEFT = [(8, 14), (22, 14), (22, 40), (30, 44), (30, 52), (6, 52)]
BOOT_RIGHT = [(34, 14), (48, 14), (48, 40), (58, 44), (58, 52), (34, 52)]


def draw_head(c, kind, main, accent):
    if kind == "Police":
        c.rect(16, 16, 48, 38, main, radius=6)          # crown
        c.rect(14, 34, 50, 40, shade(main, 0.7))       # band
        c.ellipse(32, 42, 22, 6, (24, 24, 28))         # visor
        c.circle(32, 26, 5, accent)                     # badge
    elif kind == "Paramedic":
        c.ellipse(32, 40, 22, 22, main, top_half=True)
        c.rect(8, 38, 56, 44, shade(main, 0.85), radius=3)
        c.cross(32, 28, 14, 5, accent)
    elif kind == "Militar":
        c.ellipse(32, 40, 24, 24, main, top_half=True)
        c.ellipse(32, 41, 28, 6, shade(main, 0.8))
        c.circle(24, 28, 4, accent)
        c.circle(38, 24, 3, accent)
        c.circle(42, 34, 3, accent)
    else:  # the firefighter's helmet: dome, wide brim, a band and a front shield
        c.ellipse(32, 40, 22, 24, main, top_half=True)
        c.ellipse(32, 42, 30, 7, shade(main, 0.8))
        c.rect(10, 34, 54, 38, accent)
        c.rect(27, 18, 37, 32, accent, radius=3)


def draw_torso(c, kind, main, accent):
    c.polygon(JACKET, main)
    c.polygon([(24, 10), (32, 22), (40, 10)], shade(main, 0.75))  # collar opening
    if kind == "FireFighter":
        c.clip_band(JACKET, 38, 42, accent)
        c.clip_band(JACKET, 48, 52, accent)
    elif kind == "Paramedic":
        c.cross(32, 38, 16, 6, accent)
    elif kind == "Police":
        c.circle(40, 28, 4, accent)
        c.rect(31, 22, 33, 56, shade(main, 0.7))
    else:
        c.rect(20, 30, 29, 38, accent, radius=1)
        c.rect(35, 30, 44, 38, accent, radius=1)


def draw_legs(c, kind, main, accent):
    c.polygon(PANTS, main)
    c.rect(16, 8, 48, 13, shade(main, 0.75))  # belt
    if kind == "FireFighter":
        c.clip_band(PANTS, 44, 48, accent)
    elif kind == "Paramedic":
        c.clip_band(PANTS, 20, 24, accent)
    elif kind == "Police":
        c.polygon([(15, 16), (18, 16), (15, 58), (12, 58)], accent)
        c.polygon([(46, 16), (49, 16), (52, 58), (49, 58)], accent)
    else:
        for x, y, r in ((20, 24, 3), (40, 30, 3), (22, 44, 3), (44, 48, 3), (30, 16, 2)):
            c.circle(x, y, r, accent)


def draw_feet(c, kind, main, accent):
    boot = shade(main, 0.9) if kind != "Paramedic" else (236, 238, 236)
    for points in (BOOT_LEFT, BOOT_RIGHT):
        c.polygon(points, boot)
        c.clip_band(points, 48, 52, (40, 36, 34))  # sole
    band = accent if kind in ("FireFighter", "Paramedic", "Police") else shade(main, 0.65)
    c.rect(8, 18, 22, 22, band)
    c.rect(34, 18, 48, 22, band)


PIECES = {"Head": draw_head, "Torso": draw_torso, "Legs": draw_legs, "Feet": draw_feet}


def draw_coin(path):
    c = Canvas(64, 64)
    c.circle(32, 32, 28, (196, 140, 20))
    c.circle(32, 32, 24, (248, 200, 48))
    c.ring(32, 32, 18, 15, (214, 158, 28))
    c.rect(29, 20, 35, 44, (214, 158, 28), radius=2)
    c.ellipse(24, 22, 6, 4, (255, 240, 170))  # shine
    c.save(path)


def draw_note(path):
    c = Canvas(96, 48)
    c.rect(2, 4, 94, 44, (58, 150, 72), radius=6)
    c.rect(8, 10, 88, 38, (96, 186, 104), radius=4)
    c.circle(48, 24, 10, (58, 150, 72))
    c.circle(48, 24, 6, (170, 224, 170))
    c.save(path)


def draw_button(path, color):
    c = Canvas(96, 48)
    c.rect(0, 4, 96, 48, shade(color, 0.7), radius=16)   # the pressed-down edge
    c.rect(0, 0, 96, 42, color, radius=16)
    c.rect(8, 4, 88, 14, tuple(min(255, v + 40) for v in color), radius=5)  # highlight
    c.save(path)


def draw_panel(path):
    c = Canvas(96, 96)
    c.rect(0, 2, 96, 96, (170, 180, 196), radius=24)
    c.rect(0, 0, 96, 92, (255, 255, 255), radius=24)
    c.rect(6, 6, 90, 86, (246, 248, 252), radius=20)
    c.save(path)


# Scene catalogue themes: sky, road and a skyline in the theme's colours.
THEMES = {
    "City": {"sky": (170, 220, 245), "building": (120, 136, 160), "accent": (250, 214, 90)},
    "Fire Station": {"sky": (250, 214, 170), "building": (200, 64, 40), "accent": (250, 206, 40)},
    "Army Base": {"sky": (200, 222, 190), "building": (104, 122, 52), "accent": (70, 84, 36)},
    "Hospital": {"sky": (200, 236, 236), "building": (244, 246, 244), "accent": (36, 168, 84)},
}


def draw_theme(path, colors):
    c = Canvas(128, 96)
    c.rect(0, 0, 128, 96, colors["sky"], radius=14)
    for i, (x, h) in enumerate(((10, 40), (38, 56), (70, 34), (96, 48))):
        c.rect(x, 70 - h, x + 24, 72, shade(colors["building"], 1.0 - 0.08 * i), radius=3)
        for wy in range(76 - h, 66, 10):
            c.rect(x + 5, wy, x + 10, wy + 5, colors["accent"])
            c.rect(x + 14, wy, x + 19, wy + 5, colors["accent"])
    c.polygon([(40, 96), (88, 96), (70, 70), (58, 70)], (96, 100, 112))  # the road
    c.rect(62, 78, 66, 86, (255, 255, 255))
    c.save(path)


# The shop's upgrade icons and the rewarded-video mark, on the interface's picture atlas.
def draw_run_speed(path):
    c = Canvas(64, 64)
    c.circle(32, 32, 30, (255, 182, 56))
    for y, x0 in ((22, 8), (32, 4), (42, 8)):  # speed lines
        c.rect(x0, y - 2, x0 + 16, y + 2, (255, 255, 255), radius=2)
    c.polygon([(26, 14), (40, 14), (40, 36), (54, 42), (54, 50), (26, 50)], (32, 48, 112))  # a boot
    c.rect(26, 46, 54, 50, (24, 24, 28))
    c.save(path)


def draw_steering(path):
    c = Canvas(64, 64)
    c.circle(32, 32, 30, (47, 136, 249))
    c.ring(32, 32, 22, 16, (255, 255, 255))
    c.circle(32, 32, 6, (255, 255, 255))
    c.rect(14, 30, 50, 34, (255, 255, 255))
    c.rect(30, 32, 34, 50, (255, 255, 255))
    c.save(path)


def draw_salary_bonus(path):
    c = Canvas(64, 64)
    c.circle(32, 32, 30, (94, 200, 107))
    c.rect(10, 20, 54, 44, (58, 150, 72), radius=4)
    c.rect(14, 24, 50, 40, (170, 224, 170), radius=3)
    c.circle(32, 32, 6, (58, 150, 72))
    c.cross(50, 14, 14, 5, (255, 255, 255))
    c.save(path)


def draw_play(path):
    c = Canvas(48, 48)
    c.circle(24, 24, 22, (255, 255, 255))
    c.polygon([(18, 13), (36, 24), (18, 35)], (94, 200, 107))
    c.save(path)


def draw_close(path):
    c = Canvas(32, 32)
    c.polygon([(6, 9), (9, 6), (26, 23), (23, 26)], (255, 255, 255))
    c.polygon([(23, 6), (26, 9), (9, 26), (6, 23)], (255, 255, 255))
    c.save(path)


def write_json(path, value):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(value, f, indent=2)
        f.write("\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--out", default=os.path.join(here, "..", "content", "Pictures"))
    out = parser.parse_args().out
    # Resource paths are relative to content/, whose Pictures folder `out` normally is.
    prefix = os.path.basename(os.path.normpath(out))
    icons = []
    for kind, colors in UNIFORMS.items():
        for piece, draw in PIECES.items():
            c = Canvas(64, 64)
            draw(c, kind, colors["main"], colors["accent"])
            c.save(os.path.join(out, "Uniforms", f"{kind}_{piece}.png"))
            icons.append({"name": f"{kind}_{piece}", "picture": f"{prefix}/Uniforms/{kind}_{piece}"})
    write_json(os.path.join(out, "Uniforms.atlas.json"), {"pictures": icons})
    draw_coin(os.path.join(out, "UI", "Coin.png"))
    draw_note(os.path.join(out, "UI", "Note.png"))
    draw_button(os.path.join(out, "UI", "Button.png"), (76, 186, 84))
    draw_button(os.path.join(out, "UI", "ButtonBlue.png"), (64, 140, 230))
    draw_panel(os.path.join(out, "UI", "Panel.png"))
    for name, colors in THEMES.items():
        draw_theme(os.path.join(out, "Themes", f"{name}.png"), colors)
    upgrades = {"RunSpeed": draw_run_speed, "SteeringSpeed": draw_steering, "SalaryBonus": draw_salary_bonus,
                "play": draw_play}
    for name, draw in upgrades.items():
        draw(os.path.join(out, "UI", f"{name}.png"))
    draw_close(os.path.join(out, "UI", "Close.png"))
    # The interface's atlas: the places by name (pop-ups show a newly unlocked one), the pieces, the
    # upgrade icons, the rewarded-video mark and the pop-ups' money pictures.
    places = [{"name": name, "picture": f"{prefix}/Themes/{name}"} for name in THEMES]
    interface = [{"name": name, "picture": f"{prefix}/UI/{name}"} for name in upgrades]
    interface += [{"name": "Cash_Copy", "picture": f"{prefix}/UI/Note"}, {"name": "cash_icon", "picture": f"{prefix}/UI/Coin"}]
    write_json(os.path.join(out, "Interface.atlas.json"), {"pictures": places + icons + interface})
    # Nine-slice borders (left, bottom, right, top) keep the rounded corners when stretched.
    for name, border in (("Button", 16), ("ButtonBlue", 16), ("Panel", 24)):
        write_json(os.path.join(out, "UI", f"{name}.picture.json"), {"border": [border] * 4})


if __name__ == "__main__":
    main()
