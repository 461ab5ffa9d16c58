"""Writes assets/Prefabs/UI/GameResultSurvival.json: the ranking table of a last-one-standing game."""
import os
from ui_builders import node, image, text, button, coin, exp_icon, write

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "Prefabs", "UI", "GameResultSurvival.json")
ROWS = 10
ROW_H = 40


def row(rank):
    y = 150 - (rank - 1) * ROW_H
    at = "Panel/Rank%02d/" % rank  # references are read from the template's root
    return node("Rank%02d" % rank, (700, ROW_H - 4), (0, y),
                comps=[image((1, 1, 1, 0.06), False),
                       {"type": "UIPlayerResultRank", "isMyRank": at + "MyRank", "rankText": at + "RankText",
                        "expIcon": at + "expIcon", "expText": at + "expText", "goldIcon": at + "goldIcon",
                        "goldText": at + "goldText", "playerInfo": at + "Player"}],
                children=[
                    node("MyRank", stretch=True, active=False, comps=[image((1, 0.8, 0.2, 0.35), False)]),
                    text("RankText", "", 26, (-300, 0), (80, 36), (1, 0.86, 0.2, 1)),
                    node("Player", (300, 36), (-90, 0),
                         comps=[{"type": "UIPlayerInfo", "gradeImage": at + "Player/Grade",
                                 "gradeText": at + "Player/Grade/Number", "userNameText": at + "Player/Name"}],
                         children=[node("Grade", (30, 30), (-135, 0), comps=[image((0.3, 0.3, 0.4, 1), False)],
                                        children=[text("Number", "", 18, box=(30, 30), shadow=False)]),
                                   text("Name", "", 24, (20, 0), (260, 36))]),
                    exp_icon("expIcon", (110, 0), 30),
                    text("expText", "", 24, (165, 0), (70, 36), (0.6, 0.85, 1, 1)),
                    coin("goldIcon", (220, 0), 30),
                    text("goldText", "", 24, (285, 0), (90, 36), (1, 0.86, 0.2, 1)),
                ])


root = node("GameResultSurvival", stretch=True, active=False, comps=[
    {"type": "FitDesignSize", "designSize": [750, 560]},
    image((0, 0, 0, 0.45)),
    {"type": "UI_GameResultSurvival", "RankList": ["Panel/Rank%02d" % r for r in range(1, ROWS + 1)],
     "GameResultMyRank": "Panel/MyRank", "Button_Next": "Button_Next"},
], children=[
    node("Panel", (740, 540), (0, 0), comps=[image((0.08, 0.1, 0.16, 0.94))], children=[
        text("Title", "RESULT", 34, (-250, 225), (200, 50)),
        text("MyRank", "", 64, (0, 215), (300, 80), (1, 0.86, 0.2, 1)),
    ] + [row(r) for r in range(1, ROWS + 1)]),
    button("Button_Next", "NEXT", (0, -310), (280, 80), active=False),
])

write(OUT, root)
