"""The shop's and the spin screen's own files: the shop frame laid out from the screen's left edge (one file
for wide screens, one for 4:3), its weapons tab, the spin board with three reel places, and the win pop-up."""

SYMBOLS = 11


def shop_frame(d, data_x, avatar_x):
    """The shop's frame; its three boards hang from the visible left edge (x = -640 on the Board)."""
    tabs = [d.btn(n, d.img("enable", "tab_enable.png", position=[50, 20]),
                  d.img("disable", "tab_disable.png", position=[50, 20]), d.txt("label", label, size=18,
                                                                                  position=[50, 20]),
                  frame="tab_disable.png", position=[120 + 140 * i, 0])
            for i, (n, label) in enumerate([("weaponBtn", "Weapons"), ("characterBtn", "Hero"),
                                            ("coinBtn", "Coins"), ("bootsBtn", "Boots")])]
    # The shop spreads from the screen's left edge to its right (the code places the tabs and boards from
    # the left edge, the close button from the right one), so it is a full-screen page, not a board.
    return d.N("layer_shop", d.backdrop(220), d.N(
        "Board",
        d.sheet(),
        d.btn("closeBtn", frame="btn_close.png", position=[580, 310]),
        d.N("leftBoard", d.N("avatar", position=[avatar_x, -120]), position=[-640, -100]),
        d.N("rightBoard", d.N("data", position=[data_x, 0]), position=[-640, -250]),
        d.N("topBoard", *tabs,
            d.N("bar_coin", d.img("icon", "coin.png", position=[-30, 0]), d.txt("coinLb", "0"),
                position=[760, 0]),
            d.N("bar_dollar", d.img("icon", "money.png", position=[-30, 0]), d.txt("moneyLb", "0"),
                position=[940, 0]),
            position=[-640, 300])))


def files(d):
    d.FILES.pop("layer_shop.csb", None)
    d.BARE.discard("layer_shop.csb")
    d.define("cos/layer_shop.csb", shop_frame(d, 330, 200))
    d.define("cos_ipad/layer_shop.csb", shop_frame(d, 210, 110))

    # The weapons tab: one row per weapon (the list's first item is the row template).
    d.define("cos/shop_weapon_update.csb", d.N("shop_weapon_update", d.listview("list", (700, 420), d.panel(
        "item", (660, 100),
        d.panel("image", (80, 60), position=[10, 20], spriteFrame="slot_bg.png"),
        d.txt("name", "weapon", position=[160, 75]),
        d.bar("stateBar", position=[300, 40]),
        d.txt("damgeDefault", "0", position=[140, 35]),
        d.txt("upgrade_text", "+", position=[185, 35]),
        d.txt("damgeUpgrade", "0", position=[215, 35]),
        d.img("Image_1", "coin.png", position=[430, 75]),
        d.txt("price", "0", position=[480, 75]),
        d.btn("buyBtn", d.txt("btnTxt", "Buy", position=[60, 24]), position=[580, 50])))))

    # The spin board: three 150 x 360 reel places side by side, the buttons below and beside them, and
    # "layer", which holds the machine. "play" and "done" hold the board still.
    d.define("cos/layer_spin.csb", d.N("layer_spin", d.backdrop(), d.board(
        d.txt("title", "Lucky spin", size=28, position=[0, 255]), d.N(
        "control",
        d.btn("closeBtn", frame="btn_close.png", position=[280, 260]),
        d.btn("btn_spin", title="Spin", position=[0, -250]),
        *[d.N("slot%d" % i, position=[-170 + 170 * (i - 1), 20]) for i in (1, 2, 3)],
        d.N("layer")), size=(640, 600))),
        d.timeline([("in", 0, 20), ("out", 20, 40), ("play", 41, 70), ("done", 70, 90)], [
            d.track("Board", "position", [(0, [0, -d.H]), (20, [0, 0]), (40, [0, -d.H]), (41, [0, 0]),
                                          (90, [0, 0])])]))

    # The win pop-up: the symbol won and an OK button; frames 0-20 open it, 30-50 close it.
    d.define("cos/layer_spin_win.csb", d.N("layer_spin_win", d.backdrop(120), d.N(
        "Board", d.spr("frame", "board_bg.png", scale=[4, 3]),
        d.txt("title", "You win!", size=30, position=[0, 110]),
        d.img("itemWin", "sm_item1.png", position=[0, 10]),
        d.btn("okBtn", title="OK", position=[0, -100]), zOrder=1)),
        d.timeline([("open", 0, 20), ("close", 30, 50)], [
            d.track("Board", "scale", [(0, [0.2, 0.2]), (20, [1, 1]), (30, [1, 1]), (50, [0.2, 0.2])])],
            duration=60))
