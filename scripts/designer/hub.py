"""The hub's own files: the level map's screen, the eight city maps with their level markers and dotted paths, the level icon, and
the gifts pop-up."""

# Marker k (from 0) of every city: a zig-zag across the city from left to right.
MARKERS = [(-450, -120), (-270, 60), (-90, -120), (90, 60), (270, -120), (450, 60)]
DOTS = 3  # dots on the path into each marker


def path_dots(d, k):
    """The dots of the path that leads into marker k, from the previous marker (or the city's left edge)."""
    x1, y1 = MARKERS[k]
    x0, y0 = MARKERS[k - 1] if k > 0 else (-600, y1)
    dots = []
    for b in range(1, DOTS + 1):
        t = b / (DOTS + 1.0)
        dots.append(d.spr("%d" % b, "star_off.png", position=[x0 + (x1 - x0) * t, y0 + (y1 - y0) * t],
                          scale=0.5))
    return d.N("way%d" % k, *dots)


def city(d, c):
    shade = [(60, 90, 60), (90, 80, 50), (70, 70, 100), (100, 60, 60),
             (60, 90, 100), (90, 90, 90), (80, 60, 90), (50, 50, 50)][c - 1]
    return d.N("map%d" % c,
               d.node("LayerColor", "Image_1", (), size=[1400, 720], position=[-700, -360], color=list(shade)),
               d.txt("title", "City %d" % c, size=30, position=[0, 220]),
               d.N("pathNode", *[path_dots(d, k) for k in range(len(MARKERS))], zOrder=1),
               *[d.N("map%d" % (k + 1), d.img("image", "map_marker.png"), position=list(MARKERS[k]), zOrder=2)
                 for k in range(len(MARKERS))])


def hud(d):
    """The level map's screen. The screen-ratio layout moves buttons by fixed amounts: settings and more
    games both go to the right edge - 65, so they stand one above the other; the bottom row is spaced so that
    statistics (+40) and spin (+70) still clear their neighbours at 3:2."""
    round_btn = dict(frame="btn_round.png")
    return d.N("hud_select_level",
               d.N("map"),
               d.btn("backBtn", position=[-580, 300], **round_btn),
               d.btn("settingBtn", position=[580, 300], **round_btn),
               d.btn("moreGameBtn", position=[580, 220], **round_btn),
               d.btn("shopBtn", position=[580, -300], **round_btn),
               d.btn("achievementBtn", position=[500, -300], **round_btn),
               d.btn("statictisBtn", position=[400, -300], **round_btn),
               d.btn("spinBtn", position=[300, -300], **round_btn),
               d.btn("backMapBtn", position=[-580, 0], **round_btn),
               d.btn("nextMapBtn", position=[580, 0], **round_btn),
               *d.coin_bars())


def files(d):
    d.define("hud_select_level.csb", hud(d), bare=True)
    for c in range(1, 9):
        d.define("cos/maps/map%d.csb" % c, city(d, c))
    # The level icon: the marker's picture goes into "icon", which also holds the stars won; "alert" (a
    # level on another map version) shows "arrow_A", "safe" shows "arrow_S". Both clips loop.
    d.define("cos/maps/icon_select.csb", d.N(
        "icon_select",
        d.N("icon", *[d.spr("star_%d" % s, "star_on.png", position=[-40 + 40 * (s - 1), -50], scale=0.6,
                            visible=False) for s in (1, 2, 3)]),
        d.btn("arrow_A", frame="btn_round.png", position=[0, 70], visible=False),
        d.btn("arrow_S", frame="btn_round.png", position=[0, 70], visible=False)),
        d.timeline([("alert", 0, 29), ("safe", 30, 59)], [
            d.track("arrow_A", "visible", [(0, True), (30, False)]),
            d.track("arrow_S", "visible", [(0, False), (30, True)]),
            d.track("arrow_A", "scale", [(0, 1), (15, 1.15), (29, 1)]),
            d.track("arrow_S", "scale", [(30, 1), (45, 1.08), (59, 1)])], duration=60))
    # The gifts pop-up: a grid of five columns in a scroll view; "item" is the cell template.
    d.define("cos/layer_gift.csb", d.N(
        "layer_gift", d.backdrop(), d.board(
            d.txt("title", "Gifts", size=30, position=[0, 180]),
            d.btn("closeBtn", frame="btn_close.png", position=[260, 180]),
            d.node("ScrollView", "ScrollView_1", [
                d.panel("item", (80, 80), d.img("image", "gift_1.png", position=[40, 48]),
                        d.txt("lbValue", "0", position=[40, 10], size=18))],
                size=[500, 280], position=[-250, -170], innerSize=[500, 280]))), d.popup_timeline())
