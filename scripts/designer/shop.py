"""The shop's and the spin screen's own files: the shop frame laid out from the screen's left edge (one file
for wide screens, one for 4:3) with its four tabs' panels and the free-coins offer, the spin board with its
three reels and prize table, and the win pop-up."""

SYMBOLS = 11
GOLD = [255, 205, 60, 255]
DIM = [200, 210, 225, 255]
# What each symbol of the machine pays, in the machine's order.
PRIZES = ["First aid", "500 coins", "Rage", "1,000 coins", "Shield", "Armour plate", "Jerrycan",
          "1,000 coins", "5 money", "100 coins", "2,000 coins"]
# The shop's rows: every list is at least 920 wide (the screen's width less its margin), so rows of 900 fit.
ROW_W = 900
# The tabs' places from the left edge. On 3:2 screens the shop moves them by -40, -60, -80 and -20, which
# opens the last gap by 60: the last tab stands 20 closer, so that both layouts keep the tabs apart.
TAB_X = [120, 260, 400, 520]


def coin_icon(d, frame="coin.png"):
    """A coin drawn left of the price it belongs to (a child of the price's text)."""
    return d.img("coin", frame, position=[-20, 13])


def shop_frame(d, data_x, avatar_x, card_w):
    """The shop's frame; its three boards hang from the visible left edge (x = -640 on the Board): the tabs
    and balances along the top, the hero's card on the left, the tab's panel on the right from data_x."""
    tabs = [d.btn(n, d.img("enable", "tab_enable.png", position=[50, 20]),
                  d.img("disable", "tab_disable.png", position=[50, 20]), d.txt("label", label, size=18,
                                                                                  position=[50, 20]),
                  frame="tab_disable.png", position=[x, 0])
            for x, (n, label) in zip(TAB_X, [("weaponBtn", "Weapons"), ("characterBtn", "Hero"),
                                              ("coinBtn", "Coins"), ("bootsBtn", "Boosts")])]
    card_x = avatar_x - card_w / 2
    # The shop spreads from the screen's left edge to its right (the code places the tabs and boards from
    # the left edge, the close button from the right one), so it is a full-screen page, not a board.
    return d.N("layer_shop", d.backdrop(220), d.N(
        "Board",
        d.sheet(opacity=255),
        d.btn("closeBtn", d.txt("icon", "\u2715", size=22, position=[24, 24]), frame="btn_close.png",
              position=[580, 310]),
        d.N("leftBoard",
            d.img("card", "panel_bg.png", position=[avatar_x, 40], scale=[card_w / 64.0, 540 / 64.0]),
            d.txt("title", "Shop", size=30, position=[avatar_x, 270]),
            d.N("avatar", position=[avatar_x, -130], scale=1.5), position=[-640, -100]),
        d.N("rightBoard", d.N("data", position=[data_x, 0]), position=[-640, -250]),
        d.N("topBoard", *tabs,
            d.N("bar_coin", d.img("icon", "coin.png", position=[-24, 0]),
                d.txt("coinLb", "0", anchor=[0, 0.5], position=[0, 0]), position=[760, 0]),
            d.N("bar_dollar", d.img("icon", "money.png", position=[-24, 0]),
                d.txt("moneyLb", "0", anchor=[0, 0.5], position=[0, 0]), position=[940, 0]),
            position=[-640, 300])))


def free_coin(d):
    """The free-coins offer, shown on the hero's card (coins and boosts tabs) and in the hero tab's panel:
    the button above what it gives. It stands 100 above the place it is added at: the middle of the card, over
    the hero's feet; the hero tab's panel places it 100 lower."""
    return d.N("node_freecoin", d.btn("freeBtn", frame="icon_free_coin.png", position=[0, 12]),
               d.txt("caption", "Free coins", size=15, position=[0, -28]), position=[0, 100])


def weapon_rows(d):
    """One row per weapon: its picture, name and damage with the next upgrade's gain, its upgrade level,
    the price beside its coin (or money) and the action."""
    return d.N("shop_weapon_update", d.listview("list", (700, 420), d.panel(
        "item", (ROW_W, 100),
        d.panel("image", (80, 60), position=[10, 20], spriteFrame="slot_bg.png"),
        d.txt("name", "weapon", anchor=[0, 0.5], position=[110, 70]),
        d.txt("damageLabel", "Damage", size=16, textColor=DIM, anchor=[0, 0.5], position=[110, 32]),
        d.txt("damgeDefault", "0", size=20, anchor=[0, 0.5], position=[185, 32]),
        d.txt("upgrade_text", "+", size=20, textColor=GOLD, anchor=[0, 0.5], position=[240, 32]),
        d.txt("damgeUpgrade", "0", size=20, textColor=GOLD, anchor=[0, 0.5], position=[262, 32]),
        d.txt("levelLabel", "Level", size=16, textColor=DIM, anchor=[0, 0.5], position=[340, 70]),
        d.img("barTrack", "bar_bg.png", position=[440, 32]),
        d.bar("stateBar", position=[440, 32]),
        d.img("Image_1", "coin.png", position=[600, 50]),
        d.txt("price", "0", anchor=[0, 0.5], position=[628, 50]),
        d.btn("buyBtn", d.txt("btnTxt", "Buy", position=[60, 24]), position=[800, 50]))))


def character_rows(d):
    """The hero's upgrades: rows 120 apart from the panel's foot (the screen steps them), the panel's
    picture behind them and the free-coins offer in its top corner."""
    w, h = ROW_W - 20, 420
    return d.N("shop_character_upgrade", d.panel(
        "panel", (w, h),
        d.img("Image_4", "panel_bg.png", position=[w / 2, h / 2], scale=[w / 64.0, h / 64.0]),
        d.txt("heading", "Hero upgrades", size=22, textColor=GOLD, anchor=[0, 0.5], position=[40, 388]),
        d.N("freeCoin", position=[w - 70, 272]),
        d.panel("item", (w - 20, 110),
                d.img("icon", "icon_hp.png", position=[66, 55]),
                d.txt("nameText", "stat", anchor=[0, 0.5], position=[110, 78]),
                d.txt("damgeDefault", "0", size=20, anchor=[0, 0.5], position=[110, 36]),
                d.txt("damgeUpgrade", "", size=20, textColor=GOLD, anchor=[0, 0.5], position=[186, 36],
                      *[d.txt("plus", "+", size=20, textColor=GOLD, anchor=[1, 0.5], position=[-2, 13])]),
                d.txt("levelLabel", "Level", size=16, textColor=DIM, anchor=[0, 0.5], position=[310, 78]),
                d.img("barTrack", "bar_bg.png", position=[410, 36]),
                d.bar("stateBar", position=[410, 36]),
                d.txt("coinValue", "0", anchor=[0, 0.5], position=[610, 55], *[coin_icon(d)]),
                d.btn("upgradeBtn", d.txt("note_1", "Upgrade", position=[60, 24]), position=[760, 55]),
                position=[10, 290])))


def coin_rows(d):
    return d.N("shop_buy_coin", d.listview("list", (700, 420), d.panel(
        "item", (ROW_W, 100),
        d.img("image", "icon_coin_pack_1.png", position=[50, 50]),
        d.txt("name", "pack", anchor=[0, 0.5], position=[100, 70]),
        d.txt("note", "", size=16, textColor=DIM, anchor=[0, 0.5], position=[100, 30]),
        d.txt("coinValue", "0", size=28, textColor=GOLD, anchor=[0, 0.5], position=[480, 50]),
        d.btn("buyBtn", d.txt("usdValue", "$0.99", position=[60, 24]), position=[800, 50]))))


def boost_rows(d):
    """One row per boost: its picture with the number owned on its corner, its name and what it does, its
    strength and price."""
    return d.N("shop_boots", d.listview("list", (700, 420), d.panel(
        "item", (ROW_W, 100),
        d.img("image", "icon_boost_health.png", position=[50, 50]),
        d.txt("numberTxt", "", size=18, textColor=GOLD, position=[72, 24]),
        d.txt("name", "boost", anchor=[0, 0.5], position=[100, 70]),
        d.txt("note", "", size=16, textColor=DIM, anchor=[0, 0.5], position=[100, 30]),
        d.txt("valueLabel", "Effect", size=16, textColor=DIM, anchor=[0, 0.5], position=[420, 70]),
        d.txt("valueText", "0", anchor=[0, 0.5], position=[420, 34]),
        d.txt("coinValue", "0", anchor=[0, 0.5], position=[628, 50], *[coin_icon(d)]),
        d.btn("buyBtn", title="Buy", position=[800, 50]))))


def spin_board(d):
    """The spin board: three 150 x 360 reels side by side on the left (each centred on its place), the
    cost and the Spin button below them, the prize of every symbol on the right; "layer" holds the machine.
    """
    w, h = 1040, 600
    reel_x = [-370 + 170 * (i - 1) for i in (1, 2, 3)]
    centre = reel_x[1]
    prizes = []
    for k in range(SYMBOLS):
        column, row = divmod(k, 6)
        x, y = 150 + 185 * column, 160 - 56 * row
        prizes += [d.img("prize%d" % (k + 1), "sm_item%d.png" % (k + 1), position=[x, y], scale=0.3),
                   d.txt("prizeText%d" % (k + 1), PRIZES[k], size=16, anchor=[0, 0.5], position=[x + 30, y])]
    return d.N("layer_spin", d.backdrop(), d.board(
        d.txt("title", "Lucky spin", size=30, position=[0, h / 2 - 46]),
        d.txt("prizesTitle", "Prizes", size=22, textColor=GOLD, anchor=[0, 0.5], position=[125, 205]),
        *prizes,
        d.txt("cost", "One spin costs 1", size=18, anchor=[1, 0.5], position=[centre + 70, -190]),
        d.img("costIcon", "money.png", position=[centre + 92, -190]),
        d.N("control",
            d.btn("closeBtn", d.txt("icon", "\u2715", size=22, position=[24, 24]), frame="btn_close.png",
                  position=[w / 2 - 40, h / 2 - 40]),
            d.btn("btn_spin", title="Spin", position=[centre, -245]),
            *[d.img("window%d" % i, "slot_bg.png", position=[reel_x[i - 1], 20], scale=[160 / 64.0, 370 / 64.0])
              for i in (1, 2, 3)],
            *[d.N("slot%d" % i, position=[reel_x[i - 1], 20]) for i in (1, 2, 3)],
            d.N("layer")), size=(w, h)))


def files(d):
    d.define("cos/layer_shop.csb", shop_frame(d, 330, 165, 270))
    d.define("cos_ipad/layer_shop.csb", shop_frame(d, 210, 105, 180))
    d.define("cos/node_freecoin.csb", free_coin(d))
    d.define("cos/shop_weapon_update.csb", weapon_rows(d))
    d.define("shop_character_upgrade.csb", character_rows(d), bare=True)
    d.define("cos/shop_buy_coin.csb", coin_rows(d))
    d.define("cos/shop_boots.csb", boost_rows(d))

    # "play" and "done" hold the board still.
    d.define("cos/layer_spin.csb", spin_board(d),
             d.timeline([("in", 0, 20), ("out", 20, 40), ("play", 41, 70), ("done", 70, 90)], [
                 d.track("Board", "position", [(0, [0, -d.H]), (20, [0, 0]), (40, [0, -d.H]), (41, [0, 0]),
                                               (90, [0, 0])])]))

    # The win pop-up: the symbol won and an OK button; frames 0-20 open it, 30-50 close it.
    d.define("cos/layer_spin_win.csb", d.N("layer_spin_win", d.backdrop(120), d.board(
        d.txt("title", "You win!", size=30, textColor=GOLD, position=[0, 130]),
        d.img("itemWin", "sm_item1.png", position=[0, 20], scale=0.8),
        d.txt("note", "Added to what you own", size=16, position=[0, -70]),
        d.btn("okBtn", title="OK", position=[0, -120]), size=(420, 360))),
        d.timeline([("open", 0, 20), ("close", 30, 50)], [
            d.track("Board", "scale", [(0, [0.2, 0.2]), (20, [1, 1]), (30, [1, 1]), (50, [0.2, 0.2])])],
            duration=60))
