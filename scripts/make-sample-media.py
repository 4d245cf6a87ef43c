#!/usr/bin/env python3
"""Makes the sample pack's placeholder media: the logo, three sprite sheets with their plists, plain images
and silent sounds.

Every picture is drawn here (flat colours, borders, simple shapes) and every sound is two silent MPEG audio
frames, so the pack ships no outside art or audio.
Run from anywhere; it writes into resources/ next to this script's folder. Python 3 standard library only.
"""
import hashlib
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")


def write_png(path, width, height, pixels):
    """pixels: bytearray of width*height*4 RGBA bytes, top row first."""
    rows = b"".join(b"\x00" + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


class Canvas:
    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.pixels = bytearray(bytes(fill) * (width * height))

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            i = (y * self.width + x) * 4
            self.pixels[i:i + 4] = bytes(colour)

    def rect(self, x, y, w, h, colour):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.put(xx, yy, colour)

    def frame(self, x, y, w, h, fill, border):
        self.rect(x, y, w, h, border)
        if w > 4 and h > 4:
            self.rect(x + 2, y + 2, w - 4, h - 4, fill)

    def disc(self, cx, cy, r, colour, inner=0):
        for yy in range(cy - r, cy + r + 1):
            for xx in range(cx - r, cx + r + 1):
                d = (xx - cx) ** 2 + (yy - cy) ** 2
                if inner * inner <= d <= r * r:
                    self.put(xx, yy, colour)

    def save(self, path):
        write_png(path, self.width, self.height, self.pixels)


def colour_of(name):
    digest = hashlib.md5(name.encode()).digest()
    return (64 + digest[0] % 160, 64 + digest[1] % 160, 64 + digest[2] % 160, 255)


def darker(c):
    return (c[0] // 2, c[1] // 2, c[2] // 2, 255)


# Frame name -> (width, height). Names are what the data tables and designer files refer to.
SHEETS = {
    "shop_icon": {
        "btn_normal.png": (120, 48), "btn_pressed.png": (120, 48), "btn_disabled.png": (120, 48),
        "btn_close.png": (48, 48), "btn_play.png": (200, 80), "btn_round.png": (64, 64),
        "board_bg.png": (96, 96), "panel_bg.png": (64, 64), "bar_bg.png": (200, 20), "bar_fill.png": (200, 20),
        "tab_enable.png": (100, 40), "tab_disable.png": (100, 40), "slot_bg.png": (64, 64),
        "selected_bg.png": (64, 64), "check.png": (32, 32), "lock.png": (32, 32), "star_on.png": (32, 32),
        "star_off.png": (32, 32), "coin.png": (32, 32), "bag_coin.png": (48, 48), "money.png": (32, 32),
        "bullet.png": (32, 32), "icon_colt.png": (64, 40), "icon_katana.png": (64, 40),
        "icon_shotgun.png": (64, 40), "icon_ak.png": (64, 40), "icon_mace.png": (64, 40),
        "icon_bazooka.png": (64, 40), "icon_laser.png": (64, 40), "icon_fire.png": (64, 40),
        "icon_boost_health.png": (48, 48), "icon_boost_car.png": (48, 48), "icon_boost_fuel.png": (48, 48),
        "icon_boost_streng.png": (48, 48), "icon_boost_invi.png": (48, 48), "icon_boots_1.png": (48, 48),
        "icon_bullet_pack.png": (48, 48), "icon_coin_pack_1.png": (48, 48), "icon_coin_pack_2.png": (48, 48),
        "icon_coin_pack_3.png": (48, 48), "icon_money_pack_1.png": (48, 48), "icon_money_pack_2.png": (48, 48),
        "icon_free_coin.png": (48, 48), "icon_hp.png": (48, 48), "icon_damge.png": (48, 48),
        "icon_speed.png": (48, 48), "icon_task_kill.png": (40, 40), "icon_task_house.png": (40, 40),
        "icon_task_people.png": (40, 40), "icon_task_spin.png": (40, 40), "gift_1.png": (48, 48),
        "gift_2.png": (48, 48), "gift_3.png": (48, 48), "gift_4.png": (48, 48), "rec_weapon.png": (48, 48),
        "rec_boots.png": (48, 48), "rec_coin.png": (48, 48), "rec_character.png": (48, 48),
        "avatar_jack.png": (64, 64), "avatar_villager.png": (64, 64), "map_city.png": (256, 144),
        "map_marker.png": (48, 48),
    },
    "game_obj_icon": {
        "hero_body.png": (64, 128), "hero_arm.png": (16, 32), "zombie_1.png": (64, 128),
        "zombie_2.png": (64, 128), "zombie_3.png": (64, 128), "zombie_4.png": (64, 128), "boss_1.png": (128, 180),
        "boss_2.png": (128, 180), "villager.png": (50, 120), "house_1.png": (128, 128), "house_2.png": (128, 128),
        "car.png": (128, 64),
        "hud_board.png": (300, 60), "hp_bar.png": (160, 16), "hp_bar_bg.png": (160, 16),
        "icon_player.png": (40, 40), "icon_zombie_1.png": (32, 32), "icon_zombie_2.png": (32, 32),
        "icon_zombie_3.png": (32, 32), "icon_zombie_4.png": (32, 32), "icon_zombie_all.png": (32, 32),
        "time_bg.png": (100, 32), "arrow_right.png": (48, 32), "item_coin.png": (32, 32),
        "item_people.png": (32, 32), "item_car.png": (32, 32), "street_bg.png": (256, 64),
        "control_left.png": (96, 96), "control_right.png": (96, 96), "control_fire.png": (96, 96),
        "control_beat.png": (96, 96), "control_switch.png": (64, 64),
    },
    "eff_blood": {
        "eff_blood.png": (128, 128), "blood_drop.png": (16, 16), "blood_splat.png": (48, 48),
        "blood_point_1.png": (24, 24), "blood_point_2.png": (24, 24),
    },
}

# The slot machine's eleven symbols, each as wide as a reel.
SHEETS["slotmachine"] = {"sm_item%d.png" % k: (150, 150) for k in range(1, 12)}

SHEET_WIDTH = 512
PADDING = 2


def pack(frames):
    """Shelf packing, tallest first; returns name -> (x, y) and the sheet height (a multiple of 16)."""
    places, x, y, shelf = {}, PADDING, PADDING, 0
    for name, (w, h) in sorted(frames.items(), key=lambda item: (-item[1][1], item[0])):
        if x + w + PADDING > SHEET_WIDTH:
            x, y, shelf = PADDING, y + shelf + PADDING, 0
        places[name] = (x, y)
        x += w + PADDING
        shelf = max(shelf, h)
    height = y + shelf + PADDING
    return places, (height + 15) // 16 * 16


def plist_text(sheet, frames, places, height):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" '
           '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', '    <dict>', '        <key>frames</key>', '        <dict>']
    for name in sorted(frames):
        w, h = frames[name]
        x, y = places[name]
        out += ['            <key>%s</key>' % name, '            <dict>',
                '                <key>aliases</key>', '                <array/>',
                '                <key>spriteOffset</key>', '                <string>{0,0}</string>',
                '                <key>spriteSize</key>', '                <string>{%d,%d}</string>' % (w, h),
                '                <key>spriteSourceSize</key>', '                <string>{%d,%d}</string>' % (w, h),
                '                <key>textureRect</key>',
                '                <string>{{%d,%d},{%d,%d}}</string>' % (x, y, w, h),
                '                <key>textureRotated</key>', '                <false/>', '            </dict>']
    out += ['        </dict>', '        <key>metadata</key>', '        <dict>',
            '            <key>format</key>', '            <integer>3</integer>',
            '            <key>pixelFormat</key>', '            <string>RGBA8888</string>',
            '            <key>premultiplyAlpha</key>', '            <false/>',
            '            <key>realTextureFileName</key>', '            <string>%s.png</string>' % sheet,
            '            <key>size</key>', '            <string>{%d,%d}</string>' % (SHEET_WIDTH, height),
            '            <key>textureFileName</key>', '            <string>%s.png</string>' % sheet,
            '        </dict>', '    </dict>', '</plist>', '']
    return "\n".join(out)


# Backgrounds carry text drawn over them, so only the icons get a mark in the middle.
PLAIN_PREFIXES = ("btn_", "tab_", "bar_", "board_", "panel_", "hud_", "time_", "hp_bar", "map_city", "street_",
                  "slot_", "selected_")


def draw_frame(canvas, name, x, y, w, h):
    if name in PICTURES:
        PICTURES[name](Pen(canvas, x, y), w, h)
        return
    fill = colour_of(name)
    canvas.frame(x, y, w, h, fill, darker(fill))
    if w >= 24 and h >= 24 and not name.startswith(PLAIN_PREFIXES):
        canvas.disc(x + w // 2, y + h // 2, min(w, h) // 4, (255, 255, 255, 200))


# ---- pictures drawn as what they show: the actors of the battle and its controls ------------------------

class Pen:
    """Draws into a frame's place on a sheet, in the frame's own pixels (x right, y down from its top-left)."""

    def __init__(self, canvas, x0, y0):
        self.canvas, self.x0, self.y0 = canvas, x0, y0

    def rect(self, x, y, w, h, colour):
        self.canvas.rect(self.x0 + x, self.y0 + y, w, h, colour)

    def disc(self, cx, cy, r, colour):
        self.canvas.disc(self.x0 + cx, self.y0 + cy, r, colour)

    def polygon(self, points, colour):
        """Fills the polygon (even-odd, pixel centres)."""
        ys = [p[1] for p in points]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            yc, xs = y + 0.5, []
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay <= yc) != (by <= yc):
                    xs.append(ax + (yc - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(int(round(a)), int(round(b))):
                    self.canvas.put(self.x0 + x, self.y0 + y, colour)


INK = (25, 25, 30, 255)


def figure(pen, w, h, skin, shirt, trousers, hair=None, width=1.0, arms_forward=False, dress=None):
    """A person seen from the side, facing left, feet on the frame's bottom edge: head, body, arms, legs."""
    cx = w // 2
    head = max(7, int(h * 0.09))
    body_w = int(w * 0.42 * width)
    top = 2 * head + 4
    hip = int(h * 0.58)
    # Legs (one a little ahead of the other) and shoes.
    pen.rect(cx - body_w // 2 + 1, hip, body_w // 2 - 1, h - hip - 4, trousers)
    pen.rect(cx + 1, hip, body_w // 2 - 1, h - hip - 4, darker(trousers))
    pen.rect(cx - body_w // 2 - 3, h - 5, body_w // 2 + 3, 5, INK)
    pen.rect(cx - 1, h - 5, body_w // 2 + 3, 5, INK)
    # Body, or a dress down to the knees.
    if dress:
        pen.polygon([(cx - body_w // 2, top), (cx + body_w // 2, top), (cx + body_w // 2 + 6, int(h * 0.78)),
                     (cx - body_w // 2 - 6, int(h * 0.78))], dress)
    else:
        pen.rect(cx - body_w // 2, top, body_w, hip - top + 2, shirt)
        pen.rect(cx - body_w // 2, hip - 6, body_w, 4, darker(shirt))
    # The far arm behind, the near arm in front: hanging, or reaching forward (to the left).
    arm = max(5, body_w // 3)
    if arms_forward:
        pen.rect(cx - body_w // 2 - int(w * 0.3), top + 6, int(w * 0.3) + body_w // 2, arm, darker(shirt))
        pen.rect(cx - body_w // 2 - int(w * 0.34), top + 6, 6, arm, skin)
        pen.rect(cx - body_w // 2 - int(w * 0.3), top + 16, int(w * 0.3) + body_w // 2, arm, shirt)
        pen.rect(cx - body_w // 2 - int(w * 0.34), top + 16, 6, arm, skin)
    else:
        pen.rect(cx - arm // 2, top + 4, arm, hip - top - 2, darker(shirt if not dress else dress))
        pen.rect(cx - arm // 2, hip, arm, 6, skin)
    # Head with an eye on the left (the side it faces), hair on top.
    pen.disc(cx, top - head - 2, head, skin)
    pen.rect(cx - head // 2 - 2, top - head - 4, 3, 3, INK)
    if hair:
        pen.rect(cx - head, top - 2 * head - 2, 2 * head + 1, head // 2 + 1, hair)
        pen.rect(cx, top - 2 * head - 2, head + 1, head + 2, hair)


def hero(pen, w, h):
    figure(pen, w, h, (230, 190, 150, 255), (50, 90, 160, 255), (60, 60, 70, 255), hair=(90, 60, 30, 255))
    pen.rect(w // 2 - 14, 2 * 12 + 8, 28, 5, (150, 110, 60, 255))  # the strap of his bag


def zombie(kind):
    skin = (120, 170, 100, 255)
    looks = {1: dict(shirt=(120, 90, 70, 255), trousers=(70, 70, 90, 255)),
             2: dict(shirt=(140, 60, 60, 255), trousers=(60, 60, 60, 255)),
             3: dict(shirt=(170, 150, 110, 255), trousers=(80, 70, 60, 255), width=1.8),
             4: dict(shirt=(90, 60, 140, 255), trousers=(50, 80, 120, 255), hair=(40, 30, 30, 255))}[kind]

    def draw(pen, w, h):
        if kind == 4:  # a teenager: a head shorter
            figure(Pen(pen.canvas, pen.x0 + 6, pen.y0 + 20), w - 12, h - 20, skin, arms_forward=True, **looks)
        else:
            figure(pen, w, h, skin, arms_forward=True, **looks)
        if kind == 2:  # the bucket on its head
            pen.polygon([(w // 2 - 13, 2), (w // 2 + 13, 2), (w // 2 + 11, 20), (w // 2 - 11, 20)],
                        (150, 155, 165, 255))
            pen.rect(w // 2 - 13, 2, 26, 3, (100, 105, 115, 255))
        pen.rect(w // 2 - 4, int(h * 0.4), 6, 6, (150, 30, 30, 255))  # a wound
    return draw


def boss(kind):
    skin = [(110, 150, 90, 255), (150, 120, 160, 255)][kind - 1]
    shirt = [(90, 50, 40, 255), (50, 50, 60, 255)][kind - 1]

    def draw(pen, w, h):
        figure(pen, w, h, skin, shirt, (50, 40, 40, 255), width=1.6, arms_forward=True)
        for i in range(3):  # spikes on the back
            pen.polygon([(w // 2 + 20, 50 + 22 * i), (w // 2 + 44, 56 + 22 * i), (w // 2 + 20, 66 + 22 * i)],
                        (200, 200, 190, 255))
    return draw


def villager(pen, w, h):
    figure(pen, w, h, (240, 200, 170, 255), None, (230, 200, 170, 255), hair=(200, 150, 50, 255),
           dress=(200, 80, 120, 255))


def house(kind):
    wall = [(170, 120, 90, 255), (150, 150, 170, 255)][kind - 1]
    roof = [(130, 50, 40, 255), (70, 80, 110, 255)][kind - 1]

    def draw(pen, w, h):
        pen.polygon([(0, 46), (w // 2, 4), (w, 46)], roof)
        pen.rect(10, 46, w - 20, h - 46, wall)
        pen.rect(10, 46, w - 20, 4, darker(wall))
        pen.rect(w // 2 - 14, h - 48, 28, 48, (90, 60, 40, 255))  # the door
        pen.disc(w // 2 + 8, h - 24, 2, (230, 200, 80, 255))
        for wx in (20, w - 44):  # two lit windows
            pen.rect(wx, 62, 24, 22, INK)
            pen.rect(wx + 2, 64, 20, 18, (240, 210, 110, 255))
            pen.rect(wx + 11, 64, 2, 18, INK)
    return draw


def car(pen, w, h):
    body = (200, 60, 50, 255)
    pen.polygon([(30, 22), (44, 4), (88, 4), (104, 22)], (60, 70, 90, 255))  # cabin
    pen.rect(49, 8, 16, 13, (170, 210, 230, 255))
    pen.rect(70, 8, 16, 13, (170, 210, 230, 255))
    pen.rect(2, 22, w - 4, 26, body)
    pen.rect(2, 22, w - 4, 3, darker(body))
    pen.rect(2, 28, 8, 6, (250, 230, 140, 255))  # headlight
    for cx in (28, w - 28):
        pen.disc(cx, h - 14, 13, INK)
        pen.disc(cx, h - 14, 6, (160, 160, 170, 255))


def control(kind):
    def draw(pen, w, h):
        fill = (40, 45, 55, 255)
        pen.disc(w // 2, h // 2, w // 2 - 1, (220, 220, 230, 255))
        pen.disc(w // 2, h // 2, w // 2 - 4, fill)
        mark, c = (235, 235, 240, 255), w // 2
        if kind == "left":
            pen.polygon([(c - 26, c), (c + 4, c - 26), (c + 4, c - 10), (c + 26, c - 10), (c + 26, c + 10),
                         (c + 4, c + 10), (c + 4, c + 26)], mark)
        elif kind == "right":
            pen.polygon([(c + 26, c), (c - 4, c - 26), (c - 4, c - 10), (c - 26, c - 10), (c - 26, c + 10),
                         (c - 4, c + 10), (c - 4, c + 26)], mark)
        elif kind == "fire":  # a sight
            pen.disc(c, c, 24, mark)
            pen.disc(c, c, 18, fill)
            pen.rect(c - 30, c - 2, 60, 4, mark)
            pen.rect(c - 2, c - 30, 4, 60, mark)
            pen.disc(c, c, 4, (230, 70, 60, 255))
        elif kind == "beat":  # a blade
            pen.polygon([(c - 22, c + 22), (c + 20, c - 20), (c + 26, c - 26), (c + 24, c - 16),
                         (c - 18, c + 26)], mark)
            pen.rect(c - 28, c + 14, 16, 5, (180, 140, 80, 255))
        else:  # switch: two arrows turning round
            pen.polygon([(c - 18, c - 6), (c + 10, c - 6), (c + 10, c - 14), (c + 22, c - 2), (c - 18, c - 2)], mark)
            pen.polygon([(c + 18, c + 6), (c - 10, c + 6), (c - 10, c + 14), (c - 22, c + 2), (c + 18, c + 2)], mark)
    return draw


def player_icon(pen, w, h):
    pen.rect(0, 0, w, h, (40, 60, 90, 255))
    pen.disc(w // 2, h // 2 + 2, w // 3, (230, 190, 150, 255))
    pen.rect(w // 2 - w // 3, h // 2 - w // 3 - 2, 2 * (w // 3) + 1, w // 5, (90, 60, 30, 255))
    pen.rect(w // 2 - 7, h // 2, 3, 3, INK)
    pen.rect(w // 2 + 4, h // 2, 3, 3, INK)


METAL, DARK, WOOD = (90, 92, 104, 255), (40, 40, 48, 255), (140, 90, 50, 255)


def weapon(kind):
    """The weapons as the hero holds them, muzzle to the left, on a clear ground (64 x 40)."""
    def draw(pen, w, h):
        if kind == "colt":
            pen.rect(14, 12, 30, 8, METAL)
            pen.polygon([(34, 18), (44, 18), (48, 34), (38, 34)], WOOD)
            pen.rect(30, 20, 6, 6, DARK)
        elif kind in ("shotgun", "ak"):
            pen.rect(2, 14, 40, 5 if kind == "shotgun" else 4, METAL)
            pen.rect(2, 19, 30, 3, DARK)
            pen.polygon([(40, 12), (60, 16), (62, 28), (46, 22)], WOOD if kind == "shotgun" else DARK)
            if kind == "ak":
                pen.polygon([(26, 19), (33, 19), (30, 34), (23, 32)], DARK)
                pen.rect(14, 18, 10, 4, WOOD)
        elif kind == "bazooka":
            pen.rect(2, 12, 60, 12, (80, 100, 70, 255))
            pen.rect(0, 10, 8, 16, DARK)
            pen.rect(30, 24, 6, 10, DARK)
        elif kind == "laser":
            pen.polygon([(6, 14), (44, 10), (56, 16), (56, 24), (6, 22)], (200, 205, 220, 255))
            pen.rect(2, 15, 8, 6, (80, 200, 255, 255))
            pen.rect(36, 24, 6, 10, DARK)
        elif kind == "fire":
            pen.disc(48, 22, 12, (200, 60, 40, 255))
            pen.rect(10, 16, 30, 5, METAL)
            pen.polygon([(0, 18), (10, 12), (10, 24)], (255, 170, 40, 255))
        elif kind == "katana":
            pen.polygon([(2, 22), (40, 16), (42, 20), (4, 24)], (220, 225, 235, 255))
            pen.rect(40, 14, 3, 10, (200, 170, 60, 255))
            pen.rect(43, 16, 18, 5, (60, 40, 40, 255))
        else:  # mace
            pen.rect(24, 18, 36, 5, WOOD)
            pen.disc(16, 20, 11, METAL)
            for dx, dy in ((-13, 0), (13, 0), (0, -13), (0, 13)):
                pen.disc(16 + dx, 20 + dy, 3, DARK)
    return draw


def head(pen, cx, cy, r, skin, hat=None):
    pen.disc(cx, cy, r, skin)
    pen.rect(cx - r // 2 - 1, cy - 2, 3, 3, INK)
    pen.rect(cx + r // 2 - 1, cy - 2, 3, 3, INK)
    pen.rect(cx - r // 3, cy + r // 2, 2 * (r // 3) + 1, 2, INK)
    if hat:
        pen.rect(cx - r, cy - r - 2, 2 * r + 1, r // 2 + 2, hat)


def zombie_icon(kind):
    green = (120, 170, 100, 255)

    def draw(pen, w, h):
        pen.rect(0, 0, w, h, (50, 40, 50, 255))
        if kind == "all":
            head(pen, w // 3, h // 2 + 2, w // 4, green)
            head(pen, 2 * w // 3, h // 2 + 2, w // 4, (150, 120, 160, 255))
        else:
            hat = {2: (150, 155, 165, 255), 4: (40, 30, 30, 255)}.get(kind)
            head(pen, w // 2, h // 2 + 2, w // 3 + (3 if kind == 3 else 0), green, hat)
    return draw


def person_icon(pen, w, h):
    pen.rect(0, 0, w, h, (40, 60, 90, 255))
    head(pen, w // 2, h // 2 + 2, w // 3, (240, 200, 170, 255), (200, 150, 50, 255))


def coin_item(pen, w, h):
    pen.disc(w // 2, h // 2, w // 2 - 1, (170, 120, 20, 255))
    pen.disc(w // 2, h // 2, w // 2 - 4, (240, 190, 50, 255))
    pen.rect(w // 2 - 2, h // 2 - 7, 4, 14, (170, 120, 20, 255))


def car_item(pen, w, h):
    pen.rect(2, 12, w - 4, 10, (200, 60, 50, 255))
    pen.rect(9, 6, w - 16, 7, (60, 70, 90, 255))
    pen.disc(9, 23, 5, INK)
    pen.disc(w - 9, 23, 5, INK)


def conversation_board(pen, w, h):
    pen.rect(0, 0, w, h, (200, 200, 210, 255))
    pen.rect(2, 2, w - 4, h - 4, (22, 26, 38, 255))


def avatar(skin, hair, shirt, long_hair=False):
    """A face for the conversation box, 64 x 64."""
    def draw(pen, w, h):
        pen.rect(0, 0, w, h, (60, 70, 100, 255))
        pen.rect(2, 2, w - 4, h - 4, (90, 110, 150, 255))
        if long_hair:
            pen.rect(w // 2 - 20, 16, 41, 34, hair)
        pen.rect(w // 2 - 18, 50, 37, 14, shirt)
        pen.disc(w // 2, 30, 17, skin)
        pen.rect(w // 2 - 18, 10, 37, 9, hair)
        pen.rect(w // 2 - 8, 28, 4, 4, INK)
        pen.rect(w // 2 + 5, 28, 4, 4, INK)
        pen.rect(w // 2 - 5, 39, 11, 2, (150, 60, 60, 255))
    return draw


PICTURES = {"hero_body.png": hero, "villager.png": villager, "car.png": car, "icon_player.png": player_icon}
PICTURES.update({"zombie_%d.png" % k: zombie(k) for k in (1, 2, 3, 4)})
PICTURES.update({"boss_%d.png" % k: boss(k) for k in (1, 2)})
PICTURES.update({"house_%d.png" % k: house(k) for k in (1, 2)})
PICTURES.update({"control_%s.png" % k: control(k) for k in ("left", "right", "fire", "beat", "switch")})
PICTURES.update({"icon_%s.png" % k: weapon(k) for k in ("colt", "shotgun", "ak", "bazooka", "laser", "fire",
                                                         "katana", "mace")})
PICTURES["hud_board.png"] = conversation_board


def star(fill, rim):
    """A five-pointed star filling the frame: a goal met (gold) or still open (a dim hollow)."""
    import math

    def points(w, h, outer, inner):
        cx, cy = w / 2.0, h / 2.0 + 1
        return [(cx + (outer if i % 2 == 0 else inner) * math.sin(i * math.pi / 5),
                 cy - (outer if i % 2 == 0 else inner) * math.cos(i * math.pi / 5)) for i in range(10)]

    def draw(pen, w, h):
        pen.polygon(points(w, h, w / 2.0, w / 4.6), rim)
        pen.polygon(points(w, h, w / 2.0 - 3, w / 4.6 - 1.5), fill)
    return draw


GOLD, GOLD_RIM = (240, 190, 50, 255), (170, 120, 20, 255)


def coin(pen, w, h):
    pen.disc(w // 2, h // 2, w // 2 - 1, GOLD_RIM)
    pen.disc(w // 2, h // 2, w // 2 - 4, GOLD)
    pen.rect(w // 2 - 2, h // 2 - w // 4, 4, w // 2, GOLD_RIM)


def coin_bag(pen, w, h):
    """The bag of money that marks a price paid in money: a green sack tied at the neck, a "$" on it."""
    green, dark, light = (60, 140, 70, 255), (30, 90, 45, 255), (210, 240, 200, 255)
    pen.polygon([(w // 2 - 8, 8), (w // 2 + 8, 8), (w // 2 + 4, 14), (w // 2 - 4, 14)], dark)
    pen.disc(w // 2, h // 2 + 6, w // 2 - 6, green)
    cx, cy = w // 2, h // 2 + 6
    pen.rect(cx - 1, cy - 11, 3, 22, light)
    for y in (cy - 8, cy - 1, cy + 6):
        pen.rect(cx - 6, y, 13, 3, light)
    pen.rect(cx - 6, cy - 8, 3, 9, light)
    pen.rect(cx + 4, cy - 1, 3, 9, light)


def money(pen, w, h):
    pen.rect(1, h // 4, w - 2, h // 2, (40, 120, 60, 255))
    pen.rect(3, h // 4 + 2, w - 6, h // 2 - 4, (90, 180, 100, 255))
    pen.disc(w // 2, h // 2, h // 6, (40, 120, 60, 255))


def cartridge(pen, w, h):
    pen.rect(w // 2 - 5, h // 3, 10, h // 2, (200, 160, 60, 255))
    pen.polygon([(w // 2 - 5, h // 3), (w // 2, h // 8), (w // 2 + 5, h // 3)], (180, 120, 80, 255))
    pen.rect(w // 2 - 6, h // 3 + h // 2, 12, 3, (150, 110, 40, 255))


def ammo_box(pen, w, h):
    pen.rect(4, h // 3, w - 8, h // 2 + 4, (90, 100, 60, 255))
    pen.rect(4, h // 3, w - 8, 5, (60, 70, 40, 255))
    for x in (12, 20, 28):
        pen.rect(x, h // 3 - 10, 5, 10, (200, 160, 60, 255))


def boost(kind):
    def draw(pen, w, h):
        pen.rect(0, 0, w, h, (40, 46, 60, 255))
        c = w // 2
        if kind == "health":  # a first-aid kit
            pen.rect(8, 14, w - 16, h - 22, (235, 235, 235, 255))
            pen.rect(c - 3, 18, 6, h - 30, (210, 40, 40, 255))
            pen.rect(c - 10, h // 2 - 1, 20, 6, (210, 40, 40, 255))
        elif kind == "streng":  # rage: a flame
            pen.polygon([(c, 6), (c + 14, 26), (c + 10, 40), (c - 10, 40), (c - 14, 26)], (230, 90, 30, 255))
            pen.polygon([(c, 18), (c + 7, 30), (c + 5, 40), (c - 5, 40), (c - 7, 30)], (250, 200, 60, 255))
        elif kind == "invi":  # a shield
            pen.polygon([(c - 15, 8), (c + 15, 8), (c + 15, 24), (c, 42), (c - 15, 24)], (90, 150, 230, 255))
            pen.rect(c - 2, 12, 4, 24, (230, 240, 255, 255))
        elif kind == "car":  # an armour plate with rivets
            pen.rect(8, 10, w - 16, h - 20, (150, 155, 165, 255))
            for x, y in ((12, 14), (w - 16, 14), (12, h - 16), (w - 16, h - 16)):
                pen.rect(x, y, 4, 4, DARK)
        else:  # fuel: a jerrycan
            pen.rect(10, 12, w - 20, h - 18, (200, 50, 40, 255))
            pen.rect(14, 8, 10, 6, (200, 50, 40, 255))
            pen.polygon([(14, 16), (w - 14, h - 10), (w - 18, h - 8), (12, 20)], (150, 30, 25, 255))
    return draw


PICTURES.update({"coin.png": coin, "bag_coin.png": coin_bag, "money.png": money, "bullet.png": cartridge,
                 "icon_bullet_pack.png": ammo_box})
PICTURES.update({"icon_boost_%s.png" % k: boost(k) for k in ("health", "streng", "invi", "car", "fuel")})
def on_ground(draw, dx=0, dy=0):
    """A picture drawn on the dark ground of a tip's icon, shifted to sit in its middle."""
    def framed(pen, w, h):
        pen.rect(0, 0, w, h, (40, 46, 60, 255))
        draw(Pen(pen.canvas, pen.x0 + dx, pen.y0 + dy), w - 2 * dx, h - 2 * dy)
    return framed


# The briefing's and game over's tips: a weapon, a boost, coins and the hero himself.
PICTURES.update({"rec_weapon.png": lambda pen, w, h: (pen.rect(0, 0, w, h, (40, 46, 60, 255)),
                                                      weapon("colt")(Pen(pen.canvas, pen.x0 - 8, pen.y0 + 4), 64, 40)),
                 "rec_boots.png": boost("health"), "rec_coin.png": on_ground(coin, 8, 8),
                 "rec_character.png": player_icon})
def tick(pen, w, h):
    pen.polygon([(w * 0.1, h * 0.55), (w * 0.25, h * 0.4), (w * 0.42, h * 0.58), (w * 0.78, h * 0.15),
                 (w * 0.92, h * 0.3), (w * 0.42, h * 0.86)], (60, 190, 90, 255))


def padlock(pen, w, h):
    pen.disc(w // 2, h // 2 - 3, w // 3, (200, 200, 210, 255))
    pen.disc(w // 2, h // 2 - 3, w // 3 - 4, (0, 0, 0, 0))
    pen.rect(w // 2 - w // 3 - 2, h // 2 - 2, 2 * (w // 3) + 5, h // 2, (220, 170, 40, 255))
    pen.rect(w // 2 - 1, h // 2 + 3, 3, 7, DARK)


def arrow(pen, w, h):
    pen.polygon([(0, h // 2 - 6), (w // 2, h // 2 - 6), (w // 2, 2), (w - 1, h // 2), (w // 2, h - 2),
                 (w // 2, h // 2 + 6), (0, h // 2 + 6)], (250, 220, 80, 255))


def splat(size):
    def draw(pen, w, h):
        red, c = (170, 20, 20, 255), w // 2
        pen.disc(c, c, w // 3, red)
        for dx, dy in ((-1, -1), (1, -1), (-1, 1), (1, 1), (0, -1), (1, 0)):
            pen.disc(c + dx * w // 3, c + dy * w // 3, max(1, w // size), red)
    return draw


def clock_panel(pen, w, h):
    pen.rect(0, 0, w, h, (200, 200, 210, 255))
    pen.rect(2, 2, w - 4, h - 4, (30, 34, 48, 255))


PICTURES.update({"check.png": tick, "lock.png": padlock, "arrow_right.png": arrow, "time_bg.png": clock_panel,
                 "blood_splat.png": splat(8), "blood_drop.png": splat(6), "blood_point_1.png": splat(7),
                 "blood_point_2.png": splat(5)})
PICTURES["star_on.png"] = star((250, 200, 40, 255), (150, 100, 10, 255))
PICTURES["star_off.png"] = star((70, 80, 100, 255), (200, 205, 215, 255))
PICTURES["avatar_jack.png"] = avatar((230, 190, 150, 255), (90, 60, 30, 255), (50, 90, 160, 255))
PICTURES["avatar_villager.png"] = avatar((240, 200, 170, 255), (200, 150, 50, 255), (200, 80, 120, 255), True)


def blood_vignette(pen, w, h):
    """The hurt hero's screen overlay: clear in the middle, reddening towards the edges."""
    for y in range(h):
        for x in range(w):
            edge = max(abs(x - (w - 1) / 2.0) / (w / 2.0), abs(y - (h - 1) / 2.0) / (h / 2.0))
            if edge > 0.6:
                alpha = int(min(1.0, (edge - 0.6) / 0.4) * 200)
                pen.canvas.put(pen.x0 + x, pen.y0 + y, (150, 10, 10, alpha))


PICTURES["eff_blood.png"] = blood_vignette
# A slot for a weapon or boost: a dark well with a light rim, so that the picture in it stands out.
PICTURES["slot_bg.png"] = lambda pen, w, h: (pen.rect(0, 0, w, h, (150, 160, 180, 255)),
                                             pen.rect(2, 2, w - 4, h - 4, (52, 60, 78, 255)))
PICTURES.update({"icon_zombie_%s.png" % k: zombie_icon(k) for k in (1, 2, 3, 4, "all")})
PICTURES.update({"item_people.png": person_icon, "item_coin.png": coin_item, "item_car.png": car_item})


def make_sheet(sheet, frames):
    places, height = pack(frames)
    canvas = Canvas(SHEET_WIDTH, height)
    for name, (w, h) in frames.items():
        draw_frame(canvas, name, places[name][0], places[name][1], w, h)
    canvas.save(os.path.join(ROOT, "res", sheet + ".png"))
    with open(os.path.join(ROOT, "res", sheet + ".plist"), "w") as f:
        f.write(plist_text(sheet, frames, places, height))


# The studio's lettering after its ring-shaped "Q": 5 x 7 cells a letter, "#" filled, with a shadow.
LOGO_LETTERS = {
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#", "#...#"],
}


def make_logo():
    canvas = Canvas(320, 120, (0, 0, 0, 0))
    canvas.disc(60, 60, 44, (200, 30, 30, 255), inner=30)
    canvas.rect(84, 84, 24, 8, (200, 30, 30, 255))
    cell, x = 8, 130
    for letter in "ORN":
        for row, line in enumerate(LOGO_LETTERS[letter]):
            for column, mark in enumerate(line):
                if mark == "#":
                    canvas.rect(x + column * cell + 2, 34 + row * cell, cell, cell, (110, 110, 120, 255))
        for row, line in enumerate(LOGO_LETTERS[letter]):
            for column, mark in enumerate(line):
                if mark == "#":
                    canvas.rect(x + column * cell, 32 + row * cell, cell, cell, (230, 230, 230, 255))
        x += 6 * cell
    canvas.save(os.path.join(ROOT, "res", "qorn_logo.png"))


def make_plain_images():
    # The battle draws its street with two tiles leapfrogging ahead of the hero: each is wider than the screen.
    street = Canvas(1536, 128, (70, 70, 78, 255))
    for x in range(0, 1536, 32):
        street.rect(x, 60, 16, 6, (220, 210, 120, 255))
    street.save(os.path.join(ROOT, "res", "street.png"))
    wall = Canvas(1536, 256, (60, 40, 40, 255))
    for y in range(0, 256, 32):
        # Every other row starts with half a brick, so that the pattern runs on into the next tile.
        for x in range(-32 if (y // 32) % 2 else 0, 1536, 64):
            wall.frame(x, y, 64, 32, (120, 70, 60, 255), (50, 30, 30, 255))
    wall.save(os.path.join(ROOT, "res", "wall_bg.png"))
    tiles = Canvas(256, 64)
    for i, colour in enumerate([(80, 80, 90, 255), (110, 100, 90, 255), (60, 120, 60, 255), (40, 40, 60, 255)]):
        tiles.frame(i * 64, 0, 64, 64, colour, darker(colour))
    tiles.save(os.path.join(ROOT, "maps", "street_tiles.png"))


SOUNDS = [
    "sound_click", "buy_success_2", "bg_music", "zombie_breath_1", "zombie_breath_2", "zombie_breath_3",
    "melee_1", "rock_damage", "switch_gun", "gun_shot_1", "level_move", "level_unlock", "sounds_spin",
    "sounds_spin_done", "sounds_spin_fail", "sounds_spin_win", "sounds_spin_win2", "sounds_spin_out",
    "house_jump_in", "house_item", "house_save_people", "melee_mace", "gun_colt_1", "gun_ak_1", "melee_katana",
    "gun_banzooka_explode", "hero_hurt_1", "hero_die", "zombie_under_attack", "zombie_rise", "zombie_attack_1",
    "zombie_attack_2", "zombie_attack_3", "zombie_attack_4", "zombie_die_1", "zombie_die_2", "zombie_die_3",
    "boss_appear", "villager_hurt", "out_of_ammo_2", "reward_1", "coin_adding_1", "gameover", "win",
    "monster_bird",
]


def make_sounds():
    # MPEG-1 layer III, 128 kbit/s, 44.1 kHz, mono: a 4-byte header and 413 zero bytes (417 in all) decode
    # as silence. The engine never decodes; a real player would accept them.
    frame = bytes([0xFF, 0xFB, 0x90, 0xC4]) + bytes(413)
    os.makedirs(os.path.join(ROOT, "sfx"), exist_ok=True)
    for name in SOUNDS:
        with open(os.path.join(ROOT, "sfx", name + ".mp3"), "wb") as f:
            f.write(frame * 2)


def main():
    for sheet, frames in SHEETS.items():
        make_sheet(sheet, frames)
    make_logo()
    make_plain_images()
    make_sounds()


if __name__ == "__main__":
    main()
