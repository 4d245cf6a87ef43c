"""The street's world: the road crack a zombie rises from, the item icons that the sample levels' houses
reveal (a second rescued person, a boost kit, a gun, bullets and a plank of wood), and the two avatars of
the sample conversations are the main script's."""


def item_icon(d, name, frame):
    d.define("cos/item/%s.csb" % name,
             d.N(name, d.spr("icon", frame), d.txt("valueText", "", position=[0, -24], size=16)),
             d.timeline([("show", 0, 30)], [d.track("icon", "position", [(0, [0, 0]), (15, [0, 30]), (30, [0, 0])])]))


def files(d):
    # A crack in the road under a rising zombie: it widens and fades in 20 frames.
    d.define("cos/show_up_road.csb",
             d.N("show_up_road", d.spr("crack", "blood_splat.png", color=[60, 50, 40], scale=[1.2, 0.3])),
             d.timeline([("show", 0, 20)], [d.track("crack", "scale", [(0, [0.4, 0.2]), (20, [1.4, 0.3])]),
                                            d.track("crack", "opacity", [(0, 255), (20, 0)])]))
    for name, frame in (("icon_people_2", "item_people.png"), ("icon_boost_health", "icon_boost_health.png"),
                        ("icon_shotgun", "icon_shotgun.png"), ("icon_wood", "gift_1.png")):
        item_icon(d, name, frame)
