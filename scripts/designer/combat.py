"""The battle controls laid out from the middle of the screen's bottom edge (where the battle places their
node), and the effect files of shots: shell casings and the bazooka blast."""


def files(d):
    # The controls' node stands at the visible rectangle's bottom middle (640, 0 on a 1280 x 720 screen):
    # the move areas lie to its left, the attack buttons to its right.
    d.define("control_node.csb", d.N(
        "control",
        # The move arrows are see-through: the hero often walks behind them.
        d.sized("leftMove", 160, 200, d.spr("arrow", "control_left.png", position=[80, 100], opacity=150),
                position=[-620, 20]),
        d.sized("rightMove", 160, 200, d.spr("arrow", "control_right.png", position=[80, 100], opacity=150),
                position=[-440, 20]),
        d.btn("beatBtn", frame="control_beat.png", position=[360, 100]),
        d.btn("fireBtn", frame="control_fire.png", position=[520, 100]),
        d.btn("changeGunBtn", d.img("icon", "icon_colt.png", position=[32, 32], scale=[0.8, 0.8]),
              frame="control_switch.png", position=[520, 240], visible=False),
        d.btn("changeMeleeBtn", frame="control_switch.png", position=[360, 240]),
        d.btn("itemBtn", d.img("icon", "icon_boost_health.png", position=[32, 32]),
              d.txt("value", "0", position=[52, 12], size=16),
              frame="control_switch.png", position=[200, 60], visible=False)), bare=True)
    # Shell casings: a small brass sprite; the bazooka's tube spins through "down1" or "down2".
    for gun in ("colt", "shotgun", "ak"):
        d.define("cos/bullet_down_%s.csb" % gun, d.N("bullet_down_%s" % gun, d.spr("shell", "bullet.png",
                                                                                 scale=[0.3, 0.3])))
    d.define("cos/bullet_down_bazooka.csb",
             d.N("bullet_down_bazooka", d.spr("tube", "bullet.png", scale=[0.6, 0.4])),
             d.timeline([("down1", 0, 20), ("down2", 20, 40)],
                        [d.track("tube", "rotation", [(0, 0), (20, 360), (40, 0)])]))
    # The blast: a red flash that swells and fades in 24 frames.
    d.define("cos/bomb.csb",
             d.N("bomb", d.spr("flash", "blood_point_1.png", color=[255, 160, 40])),
             d.timeline([("boom", 0, 24)],
                        [d.track("flash", "scale", [(0, [0.5, 0.5]), (24, [3, 3])]),
                         d.track("flash", "opacity", [(0, 255), (24, 0)])]))
    # The car with a door the hero can reach (a tap inside its box gets him in) and its fuel panel hidden
    # until he drives.
    d.define("cos/car.csb", d.N(
        "car", d.sized("size", 128, 64, position=[-64, 0]), d.spr("body", "car.png", position=[0, 32]),
        d.sized("door", 60, 64, position=[-50, 0]),
        d.N("garNode", d.bar("garBar", "hp_bar.png", scale=0.5), position=[0, 90], visible=False)),
        d.timeline(d.sequential_clips(["show_up", "start", "run_foward", "run_back", "slow_foward", "slow_back",
                                       "stop_foward", "jump_out"], 20)))
