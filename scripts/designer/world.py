"""The street's world: the road crack a zombie rises from, the item icons that the sample levels' houses
reveal (a second rescued person, a boost kit, a gun and a plank of wood), and the conversation box laid out
from the middle of the screen's bottom edge, where the box places its layout."""


def item_icon(d, name, frame, *extra):
    d.define("cos/item/%s.csb" % name,
             d.N(name, d.spr("icon", frame), d.txt("valueText", "", position=[0, -24], size=16), *extra),
             d.timeline([("show", 0, 30)], [d.track("icon", "position", [(0, [0, 0]), (15, [0, 30]), (30, [0, 0])])]))


def files(d):
    # A crack in the road under a rising zombie: it widens and fades in 20 frames.
    d.define("cos/show_up_road.csb",
             d.N("show_up_road", d.spr("crack", "blood_splat.png", color=[60, 50, 40], scale=[1.2, 0.3])),
             d.timeline([("show", 0, 20)], [d.track("crack", "scale", [(0, [0.4, 0.2]), (20, [1.4, 0.3])]),
                                            d.track("crack", "opacity", [(0, 255), (20, 0)])]))
    # The box's board stands 110 above the bottom middle; record buttons go into "boardButton" below the
    # text (inside the board for the files' y of 0), and the hidden "button" is the template they are copied
    # from.
    d.define("node_conversation.csb", d.N(
        "node_conversation",
        d.N("board", d.spr("frame", "hud_board.png", scale=[4, 2.5]),
            d.N("boardButton", position=[0, -45]),
            # One line of up to about ninety characters beside the face (the texts are not wrapped), or a
            # little more without one; a tap on the box goes on.
            d.txt("textHaveAvatar", "", size=22, position=[70, 10], areaSize=[1000, 60], vAlign="center"),
            d.txt("textNoHaveAvatar", "", size=22, position=[0, 10], areaSize=[1120, 60], vAlign="center"),
            d.txt("hint", "Tap to go on", size=16, textColor=[170, 175, 190, 255], anchor=[1, 0.5],
                  position=[580, -55]),
            d.N("avatarNode", position=[-500, 0]), position=[0, 110]),
        d.btn("button", title="OK", visible=False)), bare=True)
    # A person's icon also serves the HUD's countdown: "time" and the tick "complete" shown once saved.
    item_icon(d, "icon_people_2", "item_people.png", d.txt("time", "", position=[0, -24], size=16),
              d.spr("complete", "check.png", visible=False))
    for name, frame in (("icon_boost_health", "icon_boost_health.png"),
                        ("icon_shotgun", "icon_shotgun.png"), ("icon_wood", "gift_1.png")):
        item_icon(d, name, frame)
