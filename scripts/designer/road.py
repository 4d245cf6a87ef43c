"""Zombies of types 3 and 4: the sample levels 2, 3 and 3_1 spawn them (level 2's goal is two of type 3),
and a zombie type without its designer file is never spawned. Built as types 1 and 2 are."""


def files(d):
    for k in (3, 4):
        d.define("cos/enemy%d.csb" % k, d.N("enemy%d" % k, d.sized("size", 60, 130, position=[-30, 0]),
                                            d.sized("sizeAttack", 80, 60, position=[-90, 40]),
                                            d.spr("body", "zombie_%d.png" % k, position=[0, 64]), d.hp_bone()),
                 d.timeline(d.sequential_clips(d.ENEMY_CLIPS, 20)))
