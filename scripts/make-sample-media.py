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
        "hero_body.png": (48, 64), "hero_arm.png": (16, 32), "zombie_1.png": (48, 64), "zombie_2.png": (48, 64),
        "zombie_3.png": (48, 64), "zombie_4.png": (48, 64), "boss_1.png": (64, 80), "boss_2.png": (64, 80),
        "villager.png": (40, 60), "house_1.png": (128, 128), "house_2.png": (128, 128), "car.png": (128, 64),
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
    fill = colour_of(name)
    canvas.frame(x, y, w, h, fill, darker(fill))
    if w >= 24 and h >= 24 and not name.startswith(PLAIN_PREFIXES):
        canvas.disc(x + w // 2, y + h // 2, min(w, h) // 4, (255, 255, 255, 200))


def make_sheet(sheet, frames):
    places, height = pack(frames)
    canvas = Canvas(SHEET_WIDTH, height)
    for name, (w, h) in frames.items():
        draw_frame(canvas, name, places[name][0], places[name][1], w, h)
    canvas.save(os.path.join(ROOT, "res", sheet + ".png"))
    with open(os.path.join(ROOT, "res", sheet + ".plist"), "w") as f:
        f.write(plist_text(sheet, frames, places, height))


def make_logo():
    canvas = Canvas(320, 120, (0, 0, 0, 0))
    canvas.disc(60, 60, 44, (200, 30, 30, 255), inner=30)
    canvas.rect(84, 84, 24, 8, (200, 30, 30, 255))
    for i, letter_x in enumerate(range(130, 300, 44)):
        canvas.frame(letter_x, 30, 36, 60, (230, 230, 230, 255), (120, 120, 120, 255))
    canvas.save(os.path.join(ROOT, "res", "qorn_logo.png"))


def make_plain_images():
    # The battle draws its street with two tiles leapfrogging ahead of the hero: each is wider than the screen.
    street = Canvas(1536, 128, (70, 70, 78, 255))
    for x in range(0, 1536, 32):
        street.rect(x, 60, 16, 6, (220, 210, 120, 255))
    street.save(os.path.join(ROOT, "res", "street.png"))
    wall = Canvas(1536, 256, (60, 40, 40, 255))
    for y in range(0, 256, 32):
        for x in range((y // 32) % 2 * 32, 1536, 64):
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
