#!/usr/bin/env python3
"""Writes the sample pack's designer files (docs/designer-format.md) into resources/.

Each file holds the children and clips that the game's screens and battle objects look up by name. Files
named without a folder ("hud.csb") are found through the search paths, so they are written into both
"cos/" and "cos_ipad/" (the 4:3 screens' folder). Python 3 standard library only.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
W, H = 1280, 720


# ---- node helpers ---------------------------------------------------------------------------------------

def node(kind, name, children=(), **keys):
    spec = {"type": kind, "name": name}
    spec.update(keys)
    if children:
        spec["children"] = list(children)
    return spec


def N(name, *children, **keys):
    return node("Node", name, children, **keys)


def spr(name, frame, *children, **keys):
    return node("Sprite", name, children, spriteFrame=frame, **keys)


def img(name, frame, *children, **keys):
    return node("ImageView", name, children, spriteFrame=frame, **keys)


def txt(name, text="", *children, size=22, **keys):
    return node("Text", name, children, text=text, fontSize=size, **keys)


def btn(name, *children, frame="btn_normal.png", title=None, **keys):
    extra = {"normal": frame, "pressed": "btn_pressed.png" if frame == "btn_normal.png" else frame}
    if title is not None:
        extra["title"] = title
    extra.update(keys)
    return node("Button", name, children, **extra)


def close_mark():
    """The cross on a close button (64 x 64 or smaller, drawn at its middle)."""
    return txt("icon", "\u2715", size=22, position=[24, 24])


def bar(name, frame="bar_fill.png", percent=100, **keys):
    return node("LoadingBar", name, (), spriteFrame=frame, percent=percent, **keys)


def panel(name, size, *children, touch=False, **keys):
    return node("Layout", name, children, size=list(size), touchEnabled=touch, **keys)


def listview(name, size, *children, **keys):
    return node("ListView", name, children, size=list(size), **keys)


def sized(name, w, h, *children, **keys):
    """A plain node whose content size is a hit box (the battle reads "size", "sizeAttack", ...)."""
    return node("Node", name, children, size=[w, h], **keys)


# A backdrop's size: the visible screen at every ratio the game takes (1280 wide and up to 960 high at 4:3,
# 720 high and up to 1600 wide on the widest phones), also under the 0.9 scale of the 4:3 screens.
BACKDROP = (1800, 1200)


def backdrop(opacity=160):
    """The full-screen swallowing background of an overlay placed at the visible centre."""
    w, h = BACKDROP
    return panel("bg", (w, h), touch=True, position=[-w / 2, -h / 2], backgroundColor=[0, 0, 0],
                 backgroundOpacity=opacity)


def frame(w, h):
    """A board's picture, w x h design units around the board's centre (the picture is 96 x 96)."""
    k = lambda v: int(v) if v == int(v) else round(v, 4)
    return spr("frame", "board_bg.png", scale=[k(w / 96.0), k(h / 96.0)])


def board(*children, name="Board", size=(576, 432), **keys):
    return N(name, frame(*size), *children, zOrder=1, **keys)


def sheet(name="sheet", opacity=235):
    """A full-screen page for screens that the code spreads from edge to edge (the pickers, the shop): a
    colour, not a picture, so that it has no board edge to keep inside; as large as the backdrop, so that it
    fills the taller screens too."""
    w, h = BACKDROP
    return panel(name, (w, h), position=[-w / 2, -h / 2], backgroundColor=[40, 50, 70],
                 backgroundOpacity=opacity)


def mission_rows(prefix="missionP"):
    """A mission list: its title and the row template that the screens clone per mission."""
    return [txt("mission_title", "Missions", size=28, position=[0, 150]),
            N(prefix, txt("missionText", "mission", anchor=[0, 0.5], position=[-180, 0]),
              img("star_off", "star_off.png", position=[200, 0]), img("star_on", "star_on.png", position=[200, 0]),
              position=[0, 100])]


# ---- timeline helpers -----------------------------------------------------------------------------------

def timeline(clips, tracks=(), duration=None):
    end = max([c[2] for c in clips] + [0])
    data = {"duration": duration if duration is not None else end,
            "clips": [{"name": n, "start": s, "end": e} for n, s, e in clips]}
    if tracks:
        data["tracks"] = list(tracks)
    return data


def track(path, prop, frames):
    return {"path": path, "property": prop, "frames": [{"frame": f, "value": v} for f, v in frames]}


def popup_timeline(path="Board", extra_clips=()):
    """"in" slides the board up from below in 20 frames, "out" slides it back down."""
    clips = [("in", 0, 20), ("out", 20, 40)] + list(extra_clips)
    return timeline(clips, [track(path, "position", [(0, [0, -H]), (20, [0, 0]), (40, [0, -H])])])


def sequential_clips(names, length):
    return [(n, i * length, i * length + length - 1) for i, n in enumerate(names)]


def document(root, tl=None):
    doc = {"version": 1, "root": root}
    if tl:
        doc["timeline"] = tl
    return doc


# ---- the files ------------------------------------------------------------------------------------------

FILES = {}
BARE = set()  # names found through the search paths: written to cos/ and cos_ipad/


def define(name, root, tl=None, bare=False):
    FILES[name] = document(root, tl)
    if bare:
        BARE.add(name)


def coin_bars(prefix=""):
    return [N("bar_coin", btn("coinBtn", frame="coin.png"), txt("coinLb", "0", position=[60, 0]),
              position=[-460, 300]),
            N("bar_dollar", btn("moneyBtn", frame="money.png"), txt("moneyLb", "0", position=[60, 0]),
              position=[-260, 300])]


def screens():
    define("hud.csb", N("hud", N("Board",
                                 btn("pauseBtn", frame="btn_round.png", position=[1220, 660]),
                                 spr("playerImage", "icon_player.png", position=[60, 670]),
                                 bar("hpBar", "hp_bar.png", position=[200, 670]),
                                 spr("bulletImage", "bullet.png", position=[360, 670]),
                                 txt("bulletText", "200", position=[420, 670]),
                                 spr("coinImage", "coin.png", position=[520, 670]),
                                 txt("coinText", "0", position=[580, 670]))), bare=True)
    define("control_node.csb", N("control",
                                 sized("leftMove", 160, 200, position=[20, 20]),
                                 sized("rightMove", 160, 200, position=[200, 20]),
                                 btn("beatBtn", frame="control_beat.png", position=[1000, 100]),
                                 btn("fireBtn", frame="control_fire.png", position=[1160, 100]),
                                 btn("changeGunBtn", img("icon", "icon_colt.png", position=[32, 32]),
                                     frame="control_switch.png", position=[1160, 240], visible=False),
                                 btn("changeMeleeBtn", frame="control_switch.png", position=[1000, 240]),
                                 btn("itemBtn", img("icon", "icon_boost_health.png", position=[32, 32]),
                                     txt("value", "0", position=[52, 12], size=16),
                                     frame="control_switch.png", position=[640, 60], visible=False)), bare=True)
    # The game-over screen, 900 x 600: its heading, the missions on the left (rows 80 apart, as the screen
    # steps them), the tips and the coins kept on the right.
    define("cos/layer_game_over.csb", N("layer_game_over", backdrop(), board(
        txt("heading", "Game over", size=30, position=[0, 262]),
        N("board_mission", txt("mission_title", "Missions", size=24, position=[0, 215]),
          N("missionP", txt("missionText", "mission", anchor=[0, 0.5], position=[-200, 0]),
            img("star_off", "star_off.png", position=[190, 0]), img("star_on", "star_on.png", position=[190, 0]),
            position=[0, 155]), position=[-220, 0]),
        txt("tipsTitle", "Tips", size=24, position=[240, 215]),
        N("recommendBoard", *[N("item%d" % i, img("image", "rec_weapon.png"),
                                txt("note", "tip", anchor=[0, 0.5], position=[34, 0], size=18),
                                position=[0, 220 - 70 * i]) for i in (1, 2, 3)], position=[60, 0]),
        txt("coinLabel", "Coins kept", anchor=[1, 0.5], position=[230, -130]),
        img("coinIcon", "coin.png", position=[256, -130]),
        txt("coinLb", "0", anchor=[0, 0.5], position=[280, -130]),
        btn("replayBtn", title="Replay", position=[-120, -250]),
        btn("menuBtn", title="Map", position=[120, -250]), size=(900, 600))), popup_timeline())
    # The win screen, 900 x 600: the missions on the left (rows 60 apart, as the screen steps them) with the
    # coins earned below them, the score by zombie kind on the right, each number beside its label.
    results = [("lbScore", "Score"), ("lbBald", "Bald zombies"), ("lbBucket", "Bucket zombies"),
               ("lbFat", "Fat zombies"), ("lbTeen", "Teen zombies"), ("lbBest", "Best score")]
    define("cos/layer_win_game.csb", N("layer_win_game", backdrop(), board(
        txt("heading", "Level complete", size=30, position=[0, 262]),
        N("missionBoard", txt("mission_title", "Missions", size=24, position=[0, 215]),
          N("missionP", txt("missionText", "mission", anchor=[0, 0.5], position=[-200, 0]),
            img("star_off", "star_off.png", position=[190, 0]), img("star_on", "star_on.png", position=[190, 0]),
            position=[0, 160]),
          txt("rewardLabel", "Coins earned", anchor=[1, 0.5], position=[0, -140]),
          img("rewardIcon", "coin.png", position=[26, -140]),
          txt("reward", "0", anchor=[0, 0.5], position=[50, -140]), position=[-220, 0]),
        # The results under their heading, on the mission rows' lines (60 apart), the coins on the last.
        txt("resultTitle", "Results", size=24, position=[230, 215]),
        N("resultBoard", *[item for i, (n, label) in enumerate(results) for item in (
            txt(n + "Label", label, anchor=[1, 0.5], position=[70, 160 - 60 * i]),
            txt(n, "0", anchor=[0, 0.5], position=[90, 160 - 60 * i]))], position=[230, 0]),
        btn("replayBtn", title="Replay", position=[-330, -250]),
        btn("menuBtn", txt("text", "Next", position=[60, 24]), position=[-190, -250]),
        btn("btn_watch", title="Watch", position=[-50, -250]),
        btn("fbBtn", txt("label", "Share", size=16, position=[32, 32]), frame="btn_round.png",
            position=[300, -250]),
        btn("rateBtn", txt("label", "Rate", size=16, position=[32, 32]), frame="btn_round.png",
            position=[390, -250]), size=(900, 600))), popup_timeline())
    # The pause screen, 900 x 600: the missions on the left (rows 90 apart, as the screen steps them), the
    # daily task and the achievements on the right.
    define("cos/layer_pause.csb", N("layer_pause", backdrop(), board(
        txt("heading", "Paused", size=30, position=[0, 262]),
        N("board_mission", txt("mission_title", "Missions", size=24, position=[0, 215]),
          N("missionP", txt("missionText", "mission", anchor=[0, 0.5], position=[-200, 0]),
            img("star_off", "star_off.png", position=[190, 0]), img("star_on", "star_on.png", position=[190, 0]),
            position=[0, 160]), position=[-220, 0]),
        # The day's task (its progress and the coins it pays) and the achievements under their headings.
        txt("todayTitle", "Today's task", size=24, position=[220, 215]),
        N("board_today", N("Node_1", txt("mission_name", "Daily task", anchor=[0, 0.5], position=[-100, 15]),
                           txt("lb_require", "0/0", anchor=[0, 0.5], position=[-100, -15]),
                           img("coinIcon", "coin.png", position=[50, -15]),
                           txt("lb_coin", "0", anchor=[0, 0.5], position=[72, -15]),
                           img("icon_mission", "icon_task_kill.png", position=[-140, 0])), position=[260, 160]),
        txt("achieTitle", "Achievements", size=24, position=[220, 60]),
        N("board_achie", *[txt("item%d" % i, "achievement", size=18, anchor=[0, 0.5], position=[-160, 40 - 40 * i])
                           for i in (1, 2, 3)], position=[260, 0]),
        btn("continueBtn", title="Continue", position=[-200, -250]),
        btn("replayBtn", title="Replay", position=[0, -250]),
        btn("menuBtn", title="Map", position=[200, -250]), size=(900, 600))), popup_timeline())
    define("cos/layer_coin.csb", N("layer_coin", backdrop(), board(
        btn("closeBtn", frame="btn_close.png", position=[260, 180]))), popup_timeline())
    # The pickers: a full-screen page (the code widens the list from edge to edge and puts the close button
    # 85 from the right edge), the balances and the close button along the top, the title above a list of
    # whole rows. The owned count sits on the boost's icon as a badge; each weapon row labels its damage,
    # the next upgrade's gain and the upgrades bought so far.
    balances = [N("bar_coin", btn("coinBtn", frame="coin.png"),
                  txt("coinLb", "0", anchor=[0, 0.5], position=[34, 0]), position=[-560, 300]),
                N("bar_dollar", btn("moneyBtn", frame="money.png"),
                  txt("moneyLb", "0", anchor=[0, 0.5], position=[28, 0]), position=[-360, 300])]
    define("layer_select_boost.csb", N("layer_select_boost", backdrop(), sheet(), N("board",
        txt("title", "Boosts", size=30, position=[0, 215]),
        btn("closeBtn", close_mark(), frame="btn_close.png", position=[260, 300]),
        listview("list", (560, 400), panel("item", (560, 80),
            panel("image", (64, 64), touch=True, position=[10, 8], spriteFrame="slot_bg.png"),
            img("check", "check.png", position=[16, 64]),
            txt("numberTxt", "", size=16, position=[64, 18]),
            txt("name", "boost", anchor=[0, 0.5], position=[96, 54]),
            txt("note", "", anchor=[0, 0.5], position=[96, 22], size=16),
            img("coin", "coin.png", position=[366, 40]),
            txt("price", "0", anchor=[0, 0.5], position=[388, 40]),
            btn("buyBtn", title="Buy", position=[510, 40])),
            position=[-280, -235])), *balances), bare=True)
    define("layer_select_weapon.csb", N("layer_select_weapon", backdrop(), sheet(), N("board",
        txt("title", "Weapons", size=30, position=[0, 215]),
        btn("closeBtn", close_mark(), frame="btn_close.png", position=[260, 300]),
        listview("list", (560, 400), panel("item", (560, 100),
            img("bg_selected", "selected_bg.png", position=[50, 50], scale=[1.5, 1.25], visible=False),
            img("slot", "slot_bg.png", position=[50, 50], scale=[1.25, 0.9375]),
            panel("image", (80, 60), position=[10, 20], spriteFrame="slot_bg.png"),
            img("lock", "lock.png", position=[80, 30]),
            txt("name", "weapon", anchor=[0, 0.5], position=[100, 80]),
            txt("damageLabel", "Damage", size=16, anchor=[0, 0.5], position=[100, 50]),
            txt("damgeDefault", "0", size=18, anchor=[0, 0.5], position=[174, 50]),
            txt("upgrade_text", "next +", anchor=[0, 0.5], position=[210, 50], size=16),
            txt("damgeUpgrade", "", anchor=[0, 0.5], position=[268, 50], size=16),
            txt("levelLabel", "Upgrades", size=14, anchor=[0, 0.5], position=[100, 20]),
            panel("levelBack", (100, 10), position=[170, 15], backgroundColor=[20, 24, 34]),
            bar("stateBar", "hp_bar.png", scale=[0.625, 0.625], position=[220, 20]),
            img("Image_1", "coin.png", position=[330, 50]), txt("price", "0", anchor=[0, 0.5], position=[360, 50]),
            btn("buyBtn", txt("btnTxt", "Buy", position=[60, 24]), position=[490, 50])),
            position=[-280, -235])), *balances), bare=True)
    # The briefing: the missions on the left (rows 90 apart, as the screen steps them), the loadout on the
    # right, a label beside each slot row and the bullets, Go at the end of the bullets' row, the tips with
    # their shop buttons at the bottom; 920 x 640, scaled to 0.9 by the screen on 4:3 screens.
    slots = lambda frame: [item for k in (1, 2, 3) for item in (
        panel("bgitem%d" % k, (80, 80), touch=True, position=[-140 + 100 * (k - 1), -40], spriteFrame="slot_bg.png"),
        img("item%d" % k, frame, position=[-100 + 100 * (k - 1), 0]))]
    slot_label = lambda name, text, y: txt(name, text, size=20, anchor=[0, 0.5], position=[20, y])
    define("cos/layer_mission_info.csb", N("layer_mission_info", backdrop(), board(
        N("missionBoard", txt("mission_title", "Missions", size=28, position=[0, 265]),
          N("missionP", txt("missionText", "mission", anchor=[0, 0.5], position=[-210, 0]),
            img("star_off", "star_off.png", position=[195, 0]), img("star_on", "star_on.png", position=[195, 0]),
            position=[0, 185]), position=[-220, 0]),
        slot_label("gunsLabel", "Guns", 250),
        N("weaponBoard", *slots("icon_colt.png"), position=[250, 250]),
        slot_label("boostsLabel", "Boosts", 150),
        N("bootsBoard", *slots("icon_boost_health.png"), position=[250, 150]),
        slot_label("meleeLabel", "Melee", 50),
        panel("meleeBoard", (80, 80), img("item1", "icon_katana.png", position=[40, 40]), touch=True,
              position=[120, 10], spriteFrame="slot_bg.png"),
        slot_label("bulletsLabel", "Bullets", -50),
        N("bulletBoard", txt("note", "200", anchor=[0, 0.5], position=[40, 0]),
          panel("image", (60, 60), touch=True, spriteFrame="bullet.png", position=[-30, -30]),
          position=[160, -50]),
        btn("goBtn", title="Go", position=[370, -50]),
        N("recommendBoard", listview("list", (420, 130), panel("item", (420, 65),
            img("image", "rec_weapon.png", position=[30, 32]),
            txt("note", "tip", anchor=[0, 0.5], position=[62, 32], size=16),
            btn("btn", frame="btn_round.png", title="Shop", titleFontSize=16, position=[380, 32]))),
          position=[20, -300]),
        btn("closeBtn", close_mark(), frame="btn_close.png", position=[420, 284]), size=(920, 640))))
    define("cos/effBloodPoint.csb", N("effBloodPoint", spr("eff1", "blood_point_1.png"),
                                      spr("eff2", "blood_point_2.png", position=[10, 6])),
           timeline([("show", 0, 20)], [track("eff1", "opacity", [(0, 255), (20, 0)]),
                                        track("eff2", "opacity", [(0, 255), (20, 0)])]))
    # The bullet packs, 576 x 360: the balances of coins and bullets under the title, one row per pack of the
    # table (the screen fills "item1", "item2", ... in the table's order), each price beside its coin.
    define("cos/layer_buy_bullet.csb", N("layer_buy_bullet", backdrop(), board(
        txt("title", "Bullets", size=28, position=[0, 140]),
        img("coinIcon", "coin.png", position=[-150, 88]), txt("lbCoin", "0", anchor=[0, 0.5], position=[-128, 88]),
        img("bulletIcon", "bullet.png", position=[60, 88]),
        txt("lbBullet", "0", anchor=[0, 0.5], position=[82, 88]),
        N("bulletBoard", *[N("item%d" % i, txt("name", "Ammo", anchor=[0, 0.5], position=[-200, 10]),
                             txt("note", "", anchor=[0, 0.5], position=[-200, -18], size=16),
                             img("coin", "coin.png", position=[50, 0]),
                             txt("price", "0", anchor=[0, 0.5], position=[72, 0]),
                             panel("image", (48, 48), spriteFrame="icon_bullet_pack.png", position=[-260, -24]),
                             btn("buyBtn", title="Buy", position=[200, 0]),
                             position=[0, 20 - 100 * (i - 1)]) for i in (1, 2)]),
        btn("closeBtn", close_mark(), frame="btn_close.png", position=[250, 140]), size=(576, 360))),
        popup_timeline())
    define("cos/timeNode.csb", N("timeNode", spr("bg", "time_bg.png"), txt("timeTxt", "00:00")))
    for k in (1, 2, 3, 4):
        define("cos/item/icon_zombie_%d.csb" % k, N("icon_zombie_%d" % k, spr("icon", "icon_zombie_%d.png" % k),
                                                    txt("number", "0", anchor=[0, 0.5], position=[22, 0])))
    define("cos/item/icon_zombie_all.csb", N("icon_zombie_all", spr("icon", "icon_zombie_all.png"),
                                             txt("number", "0", anchor=[0, 0.5], position=[22, 0])))
    define("cos/arrow_win_game.csb", N("arrow_win_game", spr("arrow", "arrow_right.png")),
           timeline([("run", 0, 30)], [track("arrow", "position", [(0, [0, 0]), (15, [20, 0]), (30, [0, 0])])]))
    define("node_conversation.csb", N("node_conversation",
                                      N("board", spr("frame", "hud_board.png", scale=[4, 2.5]),
                                        N("boardButton", position=[0, -60]),
                                        txt("textHaveAvatar", "", position=[60, 0], areaSize=[800, 100]),
                                        txt("textNoHaveAvatar", "", areaSize=[1000, 100]),
                                        N("avatarNode", position=[-480, 0]), position=[640, 110]),
                                      btn("button", title="OK", visible=False)), bare=True)


PLAYER_CLIPS = ["idle_shoot_bazooka", "stand_shoot_colt", "stand_shoot_shotgun", "stand_shoot_ak",
                "stand_shoot_laser_fire", "idle_bazooka", "idle_colt", "idle_shotgun", "idle_ak",
                "idle_laser_fire", "dead", "under_attack_shotgun", "under_attack_laser_fire", "walk_ak",
                "walk_shotgun", "walk_colt", "walk_bazooka", "walk_laser_fire", "walk_shoot_shotgun",
                "beat_mace", "beat_katana"]
ENEMY_CLIPS = ["show_up", "walk", "idle", "attack", "under_attack", "under_shoot", "under_shoot_laser",
               "walk_burning", "dead_shotgun", "dead_laser", "dead_burned", "dead_mace_colt_ak", "dead_sword"]
BOSS_CLIPS = ["walk", "attack", "skill", "idle", "under_attack_melee", "under_attack_range", "dead"]


def hp_bone(height=130):
    """The health bar's bone, just above an actor whose picture is `height` tall."""
    return N("hpBone", bar("hpBar", "hp_bar.png", scale=0.4), position=[0, height + 10])


def actors():
    hand = lambda side, bone: N(bone, *([N("hand_l", N("weapon_left", N("weapon")))] if side == "left"
                                       else [N("weapon_right", N("weapon"))]), position=[0, 70])
    define("cos/player.csb", N("player", sized("size", 60, 130, position=[-30, 0]),
                               N("body_bone", spr("body", "hero_body.png", position=[0, 64]),
                                 hand("left", "left_hand_bone"), hand("right", "right_hand_bone")),
                               N("boostTreng", visible=False)),
           timeline(sequential_clips(PLAYER_CLIPS, 20),
                    [track("body_bone", "rotation", [(200, 0), (219, 80)])]))
    for k in (1, 2):
        define("cos/enemy%d.csb" % k, N("enemy%d" % k, sized("size", 60, 130, position=[-30, 0]),
                                        sized("sizeAttack", 80, 60, position=[-90, 40]),
                                        spr("body", "zombie_%d.png" % k, position=[0, 64]), hp_bone()),
               timeline(sequential_clips(ENEMY_CLIPS, 20)))
    for k in (1, 2):
        define("cos/boss%d.csb" % k, N("boss%d" % k, sized("size", 100, 180, position=[-50, 0]),
                                       sized("sizeAttack", 120, 80, position=[-150, 50]),
                                       sized("sizeSkill", 400, 100, position=[-200, 0]),
                                       spr("body", "boss_%d.png" % k, position=[0, 90]), hp_bone(180)),
               timeline(sequential_clips(BOSS_CLIPS, 30)))
    define("cos/eff_enemy_under_attack.csb", N("eff_enemy_under_attack", spr("splat", "blood_splat.png")),
           timeline([("show", 0, 15)], [track("splat", "opacity", [(0, 255), (15, 0)])]))
    define("cos/eff_enemy_die.csb", N("eff_enemy_die", spr("splat", "blood_splat.png", scale=1.5)),
           timeline([("show", 0, 30)], [track("splat", "opacity", [(0, 255), (30, 0)])]))
    define("cos/eff_enemy_blood.csb", N("eff_enemy_blood", spr("drop", "blood_drop.png"),
                                        spr("splat", "blood_splat.png")),
           timeline([], [track("drop", "visible", [(0, True), (1, False)]),
                         track("splat", "visible", [(0, False), (1, True)])], duration=1))
    for k in (1, 2):
        # The street is drawn over a house's lowest 46 units: the picture stands on the pavement behind it.
        define("cos/house_%d.csb" % k, N("house_%d" % k, sized("size", 128, 128, position=[-64, 0]),
                                         spr("body", "house_%d.png" % k, position=[0, 110]),
                                         N("itemIcon", position=[0, 196])),
               timeline([("particle", 0, 30), ("activate", 30, 50), ("out", 50, 70)]))
    define("cos/house_mission.csb", N("house_mission", sized("size", 128, 128, position=[-64, 0]),
                                      spr("body", "house_2.png", position=[0, 110]),
                                      txt("info", "0/0", position=[0, 196])), timeline([("in", 0, 20)]))
    define("cos/villager.csb", N("villager", sized("size", 50, 120, position=[-25, 0]),
                                 spr("body", "villager.png", position=[0, 60]), hp_bone(120)),
           timeline(sequential_clips(["idle", "walk", "under_attack", "dead"], 20)))
    define("cos/car.csb", N("car", sized("size", 128, 64, position=[-64, 0]), spr("body", "car.png", position=[0, 32]),
                            N("door", position=[-20, 30]), N("garNode", bar("garBar", "hp_bar.png", scale=0.5),
                                                             position=[0, 90])),
           timeline(sequential_clips(["show_up", "start", "run_foward", "run_back", "slow_foward", "slow_back",
                                      "stop_foward", "jump_out"], 20)))
    for name, frame in (("icon_coin", "item_coin.png"), ("icon_car", "item_car.png"),
                        ("icon_bullet", "bullet.png"), ("icon_people_1", "item_people.png")):
        define("cos/item/%s.csb" % name, N(name, spr("icon", frame), txt("valueText", "", position=[0, -24],
                                                                        size=16)),
               timeline([("show", 0, 30)], [track("icon", "position", [(0, [0, 0]), (15, [0, 30]),
                                                                         (30, [0, 0])])]))
    for name, frame in (("cos/avatar_jack.csb", "avatar_jack.png"), ("cos/avatar_villager.csb", "avatar_villager.png")):
        define(name, N(os.path.basename(name)[:-4], spr("face", frame)),
               timeline([("talk", 0, 30)], [track("face", "scale", [(0, 1), (15, 1.05), (30, 1)])]))


def write(path, doc):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def parts():
    """Each module in scripts/designer/ adds or replaces files: its `files(d)` is called with this module, so
    it can use the node helpers above and call `d.define(...)`. Modules run in name order, after the files
    above, so a later definition of a name replaces an earlier one."""
    import importlib.util
    import sys
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "designer")
    if not os.path.isdir(folder):
        return
    me = sys.modules[__name__]
    for entry in sorted(os.listdir(folder)):
        if not entry.endswith(".py") or entry.startswith("_"):
            continue
        spec = importlib.util.spec_from_file_location("designer_" + entry[:-3], os.path.join(folder, entry))
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        module.files(me)


def main():
    screens()
    actors()
    parts()
    for name, doc in sorted(FILES.items()):
        if name in BARE:
            write(os.path.join("cos", name), doc)
            write(os.path.join("cos_ipad", name), doc)
        else:
            write(name, doc)


if __name__ == "__main__":
    main()
