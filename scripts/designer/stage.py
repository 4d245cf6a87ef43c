"""The battle stage's designer files: the HUD laid out from the screen's top-left corner (where the battle
places it) and the tutorial hand hint."""


def files(d):
    # The HUD's node stands at the visible rectangle's top-left corner: its children lie below it.
    d.define("hud.csb", d.N("hud", d.N("Board",
                                       d.btn("pauseBtn", frame="btn_round.png", position=[1220, -60]),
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
                                    d.spr("body", "house_1.png", position=[0, 64]),
                                    d.N("itemIcon", position=[0, 150])),
             d.timeline([("particle", 0, 30), ("activate", 30, 50), ("out", 50, 70)]))
