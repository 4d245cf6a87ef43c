"""The hub's own files: the level map's screen, the eight city maps with their level markers and dotted paths,
the level icon, the locked city, the gifts pop-up and the hub's pop-ups (statistics, settings, achievements,
credits, more games, the not-enough-funds offer, the yes/no dialog)."""

# Marker k (from 0) of every city: a zig-zag across the city from left to right.
MARKERS = [(-450, -120), (-270, 60), (-90, -120), (90, 60), (270, -120), (450, 60)]
# Where the dots of a path stand between its two markers: clear of both markers' stars and play buttons.
DOT_STEPS = (0.35, 0.5, 0.65)
GOLD = [255, 205, 60, 255]
PALE = [225, 225, 190, 255]
DIM = [200, 210, 225, 255]
HUB_DIM = 190  # the backdrop of the hub's pop-ups: the map beneath stays in view, too dark to read


def path_dots(d, k):
    """The dots of the path that leads into marker k, from the previous marker (or the city's left edge):
    round dots, smaller and paler than the gold stars of a level."""
    x1, y1 = MARKERS[k]
    x0, y0 = MARKERS[k - 1] if k > 0 else (-600, y1)
    return d.N("way%d" % k, *[d.txt("%d" % (b + 1), "\u25cf", size=14, textColor=PALE,
                                    position=[x0 + (x1 - x0) * t, y0 + (y1 - y0) * t])
                              for b, t in enumerate(DOT_STEPS)])


def city(d, c):
    shade = [(60, 90, 60), (90, 80, 50), (70, 70, 100), (100, 60, 60),
             (60, 90, 100), (90, 90, 90), (80, 60, 90), (50, 50, 50)][c - 1]
    # The city's name stands in the screen's top bar, between the balances and the settings, so that no
    # pop-up's board has it standing above its edge.
    return d.N("map%d" % c,
               d.node("LayerColor", "Image_1", (), size=[1400, 1000], position=[-700, -500], color=list(shade)),
               d.txt("title", "City %d" % c, size=30, position=[0, 300]),
               d.N("pathNode", *[path_dots(d, k) for k in range(len(MARKERS))], zOrder=1),
               *[d.N("map%d" % (k + 1), d.img("image", "map_marker.png"), position=list(MARKERS[k]), zOrder=2)
                 for k in range(len(MARKERS))])


def tile(d, name, glyph, caption, **keys):
    """A square map button with its icon (a glyph) above its caption, both inside the button."""
    children = [d.txt("icon", glyph, size=26, position=[32, 41])]
    if caption:
        children.append(d.txt("caption", caption, size=13, position=[32, 12]))
    return d.btn(name, *children, frame="btn_round.png", **keys)


def hud(d):
    """The level map's screen. The screen-ratio layout moves buttons by fixed amounts: settings and gifts
    both go to the right edge - 65, so they stand one above the other; the bottom row is spaced so that
    statistics (+40) and spin (+70) still clear their neighbours at 3:2."""
    return d.N("hud_select_level",
               d.N("map"),
               tile(d, "backBtn", "\u2302", "Menu", position=[-580, 300]),
               tile(d, "settingBtn", "\u2699", "Settings", position=[580, 300]),
               tile(d, "moreGameBtn", "\u2665", "Gifts", position=[580, 215]),
               tile(d, "shopBtn", "$", "Shop", position=[580, -300]),
               tile(d, "achievementBtn", "\u2714", "Awards", position=[500, -300]),
               tile(d, "statictisBtn", "\u2630", "Stats", position=[400, -300]),
               tile(d, "spinBtn", "\u21bb", "Spin", position=[300, -300]),
               tile(d, "backMapBtn", "\u25c0", "", position=[-580, 0]),
               tile(d, "nextMapBtn", "\u25b6", "", position=[580, 0]),
               *balances(d))


def balances(d):
    """The coin and money balances of the top bar, each number left-aligned beside its icon."""
    return [d.N("bar_coin", d.btn("coinBtn", frame="coin.png"),
                d.txt("coinLb", "0", anchor=[0, 0.5], position=[34, 0]), position=[-480, 300]),
            d.N("bar_dollar", d.btn("moneyBtn", frame="money.png"),
                d.txt("moneyLb", "0", anchor=[0, 0.5], position=[26, 0]), position=[-290, 300])]


def level_icon(d):
    """The level icon: the marker's picture goes into "icon", which also holds the stars won (gold stars
    below the marker); "alert" (a level on another map version) shows "arrow_A", "safe" shows "arrow_S",
    each a play button above the marker. Both clips loop."""
    play = lambda name, glyph: d.btn(name, d.txt("icon", glyph, size=24, position=[32, 41]),
                                     d.txt("caption", "Play", size=13, position=[32, 12]),
                                     frame="btn_round.png", position=[0, 70], visible=False)
    return d.N(
        "icon_select",
        d.N("icon", *[d.txt("star_%d" % s, "\u2605", size=24, textColor=GOLD, position=[-26 + 26 * (s - 1), -44],
                            visible=False) for s in (1, 2, 3)]),
        play("arrow_A", "!"), play("arrow_S", "\u25b6"))


def popup(d, name, title, *children, size=(576, 432), opacity=HUB_DIM):
    """A hub pop-up: the dimmed backdrop, a board of the size with its title at the top."""
    w, h = size
    return d.N(name, d.backdrop(opacity), d.board(d.txt("title", title, size=30, position=[0, h / 2 - 46]),
                                                   *children, size=size))


def close(d, name, size=(576, 432)):
    """The close button in the board's top-right corner, inside its border."""
    w, h = size
    return d.btn(name, d.txt("icon", "\u2715", size=22, position=[24, 24]), frame="btn_close.png",
                 position=[w / 2 - 40, h / 2 - 40])


def statistics(d):
    rows = [("lb_money", "Money"), ("lb_coin", "Coins"), ("lb_mission", "Levels completed"),
            ("lb_kill", "Zombies killed"), ("lb_dead", "Times fallen")]
    size = (576, 432)
    return popup(d, "layer_statictis", "Statistics", close(d, "backBtn", size),
                 *[item for i, (n, label) in enumerate(rows) for item in (
                     d.txt(n + "Label", label, anchor=[0, 0.5], position=[-220, 110 - 48 * i]),
                     d.txt(n, "0", anchor=[1, 0.5], position=[220, 110 - 48 * i]))],
                 # The screen centres the scores button on the board and hides the goals button.
                 d.btn("lbBtn", title="Scores", position=[0, -160]),
                 d.btn("achieBtn", title="Goals", position=[120, -160], visible=False), size=size)


def settings(d):
    # The mark on sound and music shows while that one is off.
    mark = lambda: d.img("x", "check.png", position=[104, 24])
    size = (576, 432)
    return popup(d, "layer_setting", "Settings", close(d, "closeBtn", size),
                 d.btn("soundBtn", mark(), title="Sound", position=[0, 95]),
                 d.btn("musicBtn", mark(), title="Music", position=[0, 30]),
                 d.btn("resetBtn", title="Reset", position=[0, -35]),
                 d.btn("leaderBoardBtn", title="Scores", position=[0, -100]),
                 d.txt("note", "Reset clears all progress", size=16, textColor=DIM, position=[0, -165]),
                 size=size)


def achievements(d):
    """The daily task above the achievement rows; each reward beside its coin."""
    size = (800, 560)
    claim = lambda: d.btn("btnClaim", d.txt("Text_3", "Claim", position=[60, 24]), position=[310, 0])
    reward = lambda name: d.txt(name, "0", anchor=[0, 0.5], position=[150, 0],
                                *[d.img("coin", "coin.png", position=[-20, 13])])
    return popup(d, "layer_achievement", "Achievements", close(d, "backBtn", size),
                 d.txt("todayTitle", "Daily task", size=22, textColor=GOLD, anchor=[0, 0.5], position=[-360, 170]),
                 d.N("today_node",
                     d.img("icon_mission", "icon_task_kill.png", position=[-330, 0]),
                     d.txt("mission_name", "Daily task", anchor=[0, 0.5], position=[-290, 14]),
                     d.txt("lb_require", "0/0", size=18, textColor=DIM, anchor=[0, 0.5], position=[-290, -16]),
                     d.txt("lb_coin", "0", anchor=[0, 0.5], position=[150, 0],
                           *[d.img("coin", "coin.png", position=[-20, 13])]),
                     claim(), position=[0, 110]),
                 d.txt("achiTitle", "Achievements", size=22, textColor=GOLD, anchor=[0, 0.5],
                       position=[-360, 40]),
                 d.N("achiBoard", *[d.N("item%d" % i,
                                        d.txt("mission_name", "achievement", anchor=[0, 0.5], position=[-350, 0]),
                                        reward("lb_reward"), claim(), position=[0, 30 - 70 * i])
                                    for i in (1, 2, 3)], position=[0, -20]), size=size)


def info_panel(d, name, title, lines):
    size = (576, 432)
    return popup(d, name, title, close(d, "backBtn", size),
                 *[d.txt("line%d" % (i + 1), text, size=20 if i else 24, position=[0, 90 - 50 * i])
                   for i, text in enumerate(lines)], size=size)


def funds_offer(d):
    """The offer of the pack that covers a price: its picture, amount and name (the screen fills them), its
    price on the buy button."""
    size = (576, 432)
    return popup(d, "layer_not_enough_coin", "Not enough funds", close(d, "closeBtn", size),
                 d.txt("subtitle", "This pack covers it:", size=20, textColor=DIM, position=[0, 110]),
                 d.img("coin", "bag_coin.png", position=[-130, 20], scale=1.5),
                 d.txt("lbCoin", "0", size=32, anchor=[0, 0.5], position=[-70, 40]),
                 d.txt("Text_9", "", size=20, anchor=[0, 0.5], position=[-70, 0]),
                 d.btn("buyBtn", d.txt("value", "$0.99", position=[60, 24]), position=[0, -110]), size=size)


def question(d):
    """The yes/no dialog: its question as the title, the warning below, the two answers at the bottom."""
    size = (620, 320)
    return d.N("layer_alert", d.backdrop(HUB_DIM), d.board(
        d.txt("lbMessage", "Are you sure ?", size=28, position=[0, 90]),
        d.txt("lbWarning", "", size=20, textColor=[255, 210, 160, 255], position=[0, 30]),
        d.btn("noBtn", title="No", position=[-120, -90]),
        d.btn("yesBtn", title="Yes", position=[120, -90]), size=size))


def gifts(d):
    """A grid of five columns in a scroll view. The screen puts cell (column c, row r) at
    (cell * c - 0.75 w, top + 0.75 h - cell * r) for an item of w x h: an item of no size stands at its
    cell's lower-right corner, so the picture and count are drawn back into the cell's middle."""
    cell = 100
    return popup(d, "layer_gift", "Gifts", close(d, "closeBtn"),
                 d.txt("subtitle", "The gifts you find in houses show here", size=18, textColor=DIM, position=[0, 120]),
                 d.node("ScrollView", "ScrollView_1", [
                     d.panel("item", (0, 0), d.img("image", "gift_1.png", position=[-cell / 2, cell / 2 + 12]),
                             d.txt("lbValue", "0", position=[-cell / 2, 22], size=18))],
                     size=[500, 280], position=[-250, -190], innerSize=[500, 280]))


def menu(d):
    """The title screen: the game's name on the city's picture, its line below, the play button."""
    return d.N("layer_menu",
               d.spr("title", "map_city.png", position=[0, 120], scale=2),
               d.txt("name", "DEADHOLM", size=76, textColor=[40, 20, 20, 255], position=[0, 140]),
               d.txt("tagline", "Hold the streets until dawn", size=26, textColor=[40, 20, 20, 255],
                     position=[0, 60]),
               d.btn("playbtn", frame="btn_play.png", title="Play", titleFontSize=30, position=[0, -200]))


# The story scenes: a title and a line of the story over the city at night.
STORIES = (("0", "Night falls on Deadholm", "The dead walk the streets. Jack is the last one awake."),
           ("0_0", "Jack wakes up", "Grab a gun, find the others, get out of the city."))


def story_picture(d, seed, w=512, h=288):
    """The scene above a story's lines: the city at night under the moon, a street in front, all colour
    layers in a w x h frame whose bottom-left corner is the node's origin."""
    def colour(name, x, y, cw, ch, rgb):
        return d.node("LayerColor", name, (), position=[x, y], size=[cw, ch], color=list(rgb))

    parts = [colour("frame", -4, -4, w + 8, h + 8, (70, 80, 110))]
    bands = [(0, (46, 46, 86)), (120, (33, 36, 72)), (190, (24, 28, 60)), (240, (17, 21, 48))]
    for i, (y0, rgb) in enumerate(bands):
        y1 = bands[i + 1][0] if i + 1 < len(bands) else h
        parts.append(colour("sky%d" % i, 0, y0, w, y1 - y0, rgb))
    r, mx, my = 26, w - 90, h - 64
    for i in range(-r, r, 4):
        half = int((r * r - (i + 2) ** 2) ** 0.5)
        parts.append(colour("moon", mx - half, my + i, 2 * half, 4, (235, 230, 200)))
    street = 44
    x = 0
    while x < w:
        seed = (seed * 1103515245 + 12345) % 2147483648
        bw = min(40 + seed % 60, w - x)
        bh = 50 + (seed // 97) % 110
        shade = 26 + (seed // 13) % 12
        house = [colour("wall", 0, 0, bw, bh, (shade, shade, shade + 16))]
        for row in range(bh // 26):
            for col in range(max(bw - 8, 0) // 18):
                if (seed >> (row * 3 + col)) % 3 == 0:
                    house.append(colour("window", 8 + col * 18, bh - 20 - row * 26, 6, 9, (226, 196, 104)))
        parts.append(d.N("house", *house, position=[x, street]))
        x += bw + 4 + seed % 12
    parts.append(colour("street", 0, 0, w, street, (52, 52, 60)))
    parts.extend(colour("lane", 16 + 64 * k, 20, 32, 4, (220, 210, 120)) for k in range(w // 64))
    return d.N("city", *parts, position=[-w / 2, 90 - h / 2])


def story(d, version, title, line):
    return d.N("story_%s" % version,
               d.panel("bg", d.BACKDROP, position=[-d.BACKDROP[0] / 2, -d.BACKDROP[1] / 2],
                       backgroundColor=[10, 10, 20]),
               story_picture(d, 7 + len(version) * 31),
               d.txt("title", title, size=40, position=[0, -130]),
               d.txt("line", line, size=22, textColor=DIM, position=[0, -190]))


def files(d):
    d.define("cos/layer_menu.csb", menu(d),
             d.timeline([("show_up", 0, 30)], [d.track("playbtn", "opacity", [(0, 0), (30, 255)])]))
    for version, title, line in STORIES:
        d.define("cos/story/story_%s.csb" % version, story(d, version, title, line),
                 d.timeline([("show", 0, 120)], [d.track("title", "opacity", [(0, 0), (60, 255), (120, 255)]),
                                                 d.track("line", "opacity", [(0, 0), (60, 0), (120, 255)])]))
    d.define("hud_select_level.csb", hud(d), bare=True)
    for c in range(1, 9):
        d.define("cos/maps/map%d.csb" % c, city(d, c))
    d.define("cos/maps/icon_select.csb", level_icon(d),
             d.timeline([("alert", 0, 29), ("safe", 30, 59)], [
                 d.track("arrow_A", "visible", [(0, True), (30, False)]),
                 d.track("arrow_S", "visible", [(0, False), (30, True)]),
                 d.track("arrow_A", "scale", [(0, 1), (15, 1.15), (29, 1)]),
                 d.track("arrow_S", "scale", [(30, 1), (45, 1.08), (59, 1)])], duration=60))
    # A locked city: the lock, and on the next city to open the stars it still needs ("got/need").
    d.define("cos/lock_map.csb", d.N("lock_map", d.spr("lock", "lock.png", position=[0, 40], scale=2),
                                     d.txt("title", "Locked", size=26, position=[0, -20]),
                                     d.txt("lbStars", "0", size=22, position=[0, -60], visible=False,
                                           *[d.txt("star", "\u2605", size=22, textColor=GOLD,
                                                   anchor=[1, 0.5], position=[-4, 13])])))
    d.define("cos/layer_gift.csb", gifts(d), d.popup_timeline())
    d.define("cos/layer_statictis.csb", statistics(d), d.popup_timeline())
    d.define("cos/layer_setting.csb", settings(d), d.popup_timeline())
    d.define("cos/layer_achievement.csb", achievements(d), d.popup_timeline())
    d.define("cos/layer_credit.csb", info_panel(d, "layer_credit", "Credits", [
        "Deadholm", "Made by the Deadholm team", "Flat placeholder art and silent sounds,", "drawn by the pack's own scripts"]),
        d.popup_timeline())
    d.define("cos/layer_more_game.csb", info_panel(d, "layer_more_game", "More games", [
        "Nothing here yet", "Our next games will show here"]), d.popup_timeline())
    d.define("cos/layer_not_enough_coin.csb", funds_offer(d), d.popup_timeline())
    d.define("cos/layer_alert.csb", question(d), d.popup_timeline())
