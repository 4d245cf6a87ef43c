"""The battle stage's designer files: the HUD laid out from the screen's top-left corner (where the battle
places it) and the tutorial hand hint."""


# The background moves a fifth of the street's scroll: it reaches past the longest street's share, and past
# the top of the tallest (4:3) screen above the wall it stands on.
SKY_WIDTH = 5200
SKY_HEIGHT = 900
WALL_TOP = 256  # the street's wall covers the background's lowest 256 units
SKY_BANDS = [(0, (62, 56, 98)), (360, (46, 46, 86)), (470, (33, 36, 72)), (580, (24, 28, 60)), (700, (17, 21, 48))]


def colour(d, name, x, y, w, h, rgb):
    return d.node("LayerColor", name, (), position=[x, y], size=[w, h], color=list(rgb))


def sky(d):
    """A night sky in bands, a round moon of stacked strips and a skyline of dark houses with lit windows,
    all colour layers (a backdrop, nothing to read or touch)."""
    tops = [b[0] for b in SKY_BANDS[1:]] + [SKY_HEIGHT]
    children = [colour(d, "band%d" % i, 0, y0, SKY_WIDTH, y1 - y0, rgb)
                for i, ((y0, rgb), y1) in enumerate(zip(SKY_BANDS, tops))]
    r, mx, my = 34, 980, 440
    for i in range(-r, r, 4):
        half = int((r * r - (i + 2) ** 2) ** 0.5)
        children.append(colour(d, "moon", mx - half, my + i, 2 * half, 4, (235, 230, 200)))
    seed = 7
    x = 0
    while x < SKY_WIDTH:
        seed = (seed * 1103515245 + 12345) % 2147483648
        w = 70 + seed % 90
        h = 60 + (seed // 97) % 170
        shade = 26 + (seed // 13) % 12
        house = [colour(d, "wall", 0, 0, w, h, (shade, shade, shade + 16))]
        for row in range(h // 34):
            for col in range(w // 26):
                if (seed >> (row * 3 + col)) % 3 == 0:
                    house.append(colour(d, "window", 10 + col * 26, h - 24 - row * 34, 8, 12, (226, 196, 104)))
        children.append(d.N("house", *house, position=[x, WALL_TOP - 20]))
        x += w + 6 + seed % 30
    return d.N("bg1", *children)


def files(d):
    d.define("cos/bg1.csb", sky(d))
    # The HUD's node stands at the visible rectangle's top-left corner: its children lie below it.
    d.define("hud.csb", d.N("hud", d.N("Board",
                                       d.btn("pauseBtn", colour(d, "bar1", 20, 16, 8, 32, (240, 240, 240)),
                                             colour(d, "bar2", 36, 16, 8, 32, (240, 240, 240)),
                                             frame="btn_round.png", position=[1220, -60]),
                                       d.spr("playerImage", "icon_player.png", position=[60, -50]),
                                       d.bar("hpBar", "hp_bar.png", position=[200, -50]),
                                       d.spr("bulletImage", "bullet.png", position=[360, -50]),
                                       d.txt("bulletText", "200", position=[420, -50]),
                                       d.spr("coinImage", "coin.png", position=[520, -50]),
                                       d.txt("coinText", "0", position=[580, -50]))), bare=True)
    # The hand over a tutorial target: a 300 x 300 panel that swallows touches, and an arrow that
    # points down and bobs.
    d.define("cos/node_hand.csb",
             d.N("node_hand",
                 d.panel("panel", (300, 300), touch=True, position=[-150, -150]),
                 d.spr("hand", "arrow_right.png", rotation=90)),
             d.timeline([("animation", 0, 30)],
                        [d.track("hand", "position", [(0, [0, 0]), (15, [0, -30]), (30, [0, 0])])]))
    # The tutorial house of level 1 (kind 3): the hand hint points at it.
    d.define("cos/house_3.csb", d.N("house_3", d.sized("size", 128, 128, position=[-64, 0]),
                                    d.spr("body", "house_1.png", position=[0, 110]),
                                    d.N("itemIcon", position=[0, 196])),
             d.timeline([("particle", 0, 30), ("activate", 30, 50), ("out", 50, 70)]))
