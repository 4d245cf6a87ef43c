"""The hero and the weapons he carries: "cos/player.csb" with its bones, hand anchors and 21 clips, and one
"cos/node_gun/<key>.csb" per weapon of the table with its attack marker, splash width and "attack" clip."""

# Clip lengths in frames; the rest are 20 frames long. A blow is 30 frames (0.5 s), a death 40.
PLAYER_CLIP_LENGTHS = [
    ("idle_shoot_bazooka", 24), ("stand_shoot_colt", 20), ("stand_shoot_shotgun", 20), ("stand_shoot_ak", 12),
    ("stand_shoot_laser_fire", 20), ("idle_bazooka", 20), ("idle_colt", 20), ("idle_shotgun", 20),
    ("idle_ak", 20), ("idle_laser_fire", 20), ("dead", 40), ("under_attack_shotgun", 20),
    ("under_attack_laser_fire", 20), ("walk_ak", 20), ("walk_shotgun", 20), ("walk_colt", 20),
    ("walk_bazooka", 20), ("walk_laser_fire", 20), ("walk_shoot_shotgun", 20), ("beat_mace", 30),
    ("beat_katana", 30),
]

# key: (sprite frame, attack box width, height, splash width or None, attack clip frames)
WEAPONS = {
    "colt": ("icon_colt.png", 520, 60, None, 10),
    "shotgun": ("icon_shotgun.png", 320, 80, 100, 14),
    "ak": ("icon_ak.png", 620, 60, None, 6),
    "bazooka": ("icon_bazooka.png", 700, 80, 260, 20),
    "laser": ("icon_laser.png", 700, 40, None, 30),
    "fire": ("icon_fire.png", 280, 80, None, 30),
    "katana": ("icon_katana.png", 110, 130, None, 30),
    "mace": ("icon_mace.png", 100, 130, None, 30),
}


def clips_in_order(lengths):
    clips, start = [], 0
    for name, length in lengths:
        clips.append((name, start, start + length))
        start += length + 1
    return clips


def files(d):
    hand = lambda side, bone: d.N(bone, *([d.N("hand_l", d.N("weapon_left", d.N("weapon")))] if side == "left"
                                         else [d.N("weapon_right", d.N("weapon"))]), position=[0, 70])
    clips = clips_in_order(PLAYER_CLIP_LENGTHS)
    dead = next(c for c in clips if c[0] == "dead")
    d.define("cos/player.csb",
             d.N("player", d.sized("size", 60, 130, position=[-30, 0]),
                 d.N("body_bone", d.spr("body", "hero_body.png", position=[0, 64]),
                     hand("left", "left_hand_bone"), hand("right", "right_hand_bone")),
                 d.N("boostTreng", d.spr("glow", "blood_point_1.png", color=[255, 220, 60], position=[0, 64],
                                         scale=[2, 3]), visible=False)),
             # The body falls over in "dead" only: upright again from the next clip on.
             d.timeline(clips, [d.track("body_bone", "rotation",
                                        [(dead[1], 0), (dead[2], 80), (dead[2] + 1, 0)])]))
    # The art faces left (x scale 1): the attack marker stands in front of the hand, at negative x; the box
    # reaches from it away from the hero.
    for key, (frame, width, height, splash, length) in WEAPONS.items():
        melee = key in ("katana", "mace")
        children = [d.spr("art", frame, scale=[0.8, 0.8]),
                    d.sized("attackSize", width, height, position=[-20, -100 if melee else -height / 2])]
        if splash:
            children.append(d.sized("areaDamge", splash, height, position=[-20, -height / 2]))
        d.define("cos/node_gun/%s.csb" % key, d.N(key, *children),
                 d.timeline([("attack", 0, length)],
                            [d.track("art", "position", [(0, [0, 0]), (length // 2, [6, 0]), (length, [0, 0])])]))
