"""The end screens' own files: the win screen's alert box and the picture that the win screen shares (the
confirmation dialog is among the hub's pop-ups, in hub.py)."""


def files(d):
    # The alert box: a dark panel sized to its text by the win screen; "in" pops it up and fades it out.
    d.define("cos/node_alert.csb", d.N(
        "node_alert", d.panel("panel", (300, 60), d.txt("lbText", "", size=22),
                              anchor=[0.5, 0.5], backgroundColor=[0, 0, 0], backgroundOpacity=200)),
        d.timeline([("in", 0, 90)], [d.track("panel", "scale", [(0, [0.2, 0.2]), (10, [1, 1]), (90, [1, 1])]),
                                     d.track("panel", "opacity", [(0, 255), (70, 255), (90, 0)])]))
    # The share picture, 1200 x 628, drawn from its lower-left corner.
    d.define("cos/fb_share_image.csb", d.N(
        "fb_share_image",
        d.node("LayerColor", "bg", (), size=[1200, 628], color=[40, 30, 30]),
        d.spr("title", "map_city.png", position=[600, 420], scale=2),
        d.txt("lbMission", "", size=36, anchor=[0, 0.5], position=[80, 200]),
        d.txt("lbName", "", size=36, anchor=[0, 0.5], position=[80, 140]),
        d.txt("lbScore", "", size=36, anchor=[0, 0.5], position=[80, 80]),
        d.spr("star_1", "star_on.png", position=[840, 160], scale=2),
        d.spr("star_2", "star_on.png", position=[960, 160], scale=2),
        d.spr("star_3", "star_on.png", position=[1080, 160], scale=2)))
    # The win screen keeps its board in place after the music's first bar: its "out" clip is a short
    # pulse of the board, not the pop-ups' slide away.
    win = d.FILES["cos/layer_win_game.csb"]
    # The menu button reads "Map" as designed; the screen relabels it "Next" while the level has no best
    # score yet.
    _child(_child(win["root"], "Board"), "menuBtn")["children"] = [
        d.txt("text", "Map", position=[60, 24])]
    win["timeline"] = d.timeline([("in", 0, 20), ("out", 20, 40)], [
        d.track("Board", "position", [(0, [0, -d.H]), (20, [0, 0])]),
        d.track("Board", "scale", [(20, [1, 1]), (30, [1.05, 1.05]), (40, [1, 1])])])
    # The game-over screen's recommendation rows are blank until a recommendation fills them: the image
    # hidden, the note empty, so rows beyond a short list show nothing.
    over = d.FILES["cos/layer_game_over.csb"]
    for row in _child(_child(over["root"], "Board"), "recommendBoard")["children"]:
        _child(row, "image")["visible"] = False
        _child(row, "note")["text"] = ""
    # The first person icon serves the house's reveal ("valueText") and the HUD's countdown, which looks
    # up "time" and the tick "complete" shown once the person is saved.
    d.define("cos/item/icon_people_1.csb", d.N(
        "icon_people_1", d.spr("icon", "item_people.png"), d.txt("valueText", "", position=[0, -24], size=16),
        d.txt("time", "", position=[0, -24], size=16), d.spr("complete", "check.png", visible=False)),
        d.timeline([("show", 0, 30)], [d.track("icon", "position", [(0, [0, 0]), (15, [0, 30]), (30, [0, 0])])]))


def _child(node, name):
    for child in node.get("children", []):
        if child["name"] == name:
            return child
    raise KeyError(name)
