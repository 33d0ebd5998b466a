import json, re
import os
ROOT=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')

guns = [
 # name, price, accuracy, reload, magzine, ammo, category
 ("Service Pistol",     0,    40, 45, 20, 40,  "pistol"),
 ("Magnum Revolver",    800,  50, 25, 15, 24,  "revolver"),
 ("Compact SMG",        1500, 25, 40, 35, 120, "smg"),
 ("Tactical SMG",       2500, 35, 40, 30, 100, "smg2"),
 ("Pump Shotgun",       3500, 20, 30, 25, 42,  "shotgun"),
 ("Battle Rifle",       5000, 45, 35, 30, 76,  "rifle"),
 ("Flamethrower",       6500, 15, 20, 40, 120, "flamer"),
 ("Light Machine Gun",  8000, 30, 15, 50, 240, "lmg"),
 ("Assault Rifle",      10000,40, 40, 35, 120, "ar"),
 ("Marksman Rifle",     12500,50, 30, 20, 40,  "dmr"),
 ("Sniper Rifle",       15000,50, 20, 15, 32,  "sniper"),
 ("Heavy Carbine",      18000,40, 35, 35, 140, "carbine"),
 ("Auto Shotgun",       22000,25, 30, 30, 40,  "autoshotgun"),
 ("Minigun",            30000,20, 10, 50, 400, "minigun"),
]
magazine = [[10,12,14,16,18,20],[6,8,10,12,14,16],[30,35,40,45,50,55],[25,30,35,40,45,50],
 [14,17,20,23,26,29],[19,22,25,28,31,34],[30,35,40,45,50,55],[80,90,100,110,120,130],
 [30,35,40,45,50,55],[10,12,14,16,18,20],[8,10,12,14,16,18],[35,40,45,50,55,60],
 [10,12,14,16,18,20],[80,90,100,110,120,130]]
ammoPack = {0:[6,8,10,12,14,16],1:[8,10,12,14,16,18],2:[30,35,40,45,50,55],3:[25,30,35,40,45,50],
 4:[14,17,20,23,26,29],5:[19,22,25,28,31,34],7:[30,35,40,45,50,55],8:[80,90,100,110,120,130],
 9:[10,12,14,16,18,20],10:[8,10,12,14,16,18],11:[35,40,45,50,55,60],12:[10,12,14,16,18,20],
 14:[80,90,100,110,120,130]}
baseColours = ["#3a3d42","#5b5f66","#2b2e33","#33363b","#4a3b2c","#3d4436","#5a4a2e","#2f3338",
 "#393c40","#45403a","#30343a","#2c3036","#3b3535","#404348"]
skinA = [("Woodland","camo","#4b5d3a","#2f3a24"),("Desert","camo","#c2a46b","#8a6d3b"),
 ("Arctic","digital","#e8eef2","#9aa7b0"),("Urban","digital","#6e7378","#3c4045"),
 ("Jungle","camo","#2e5e2a","#14301a"),("Savanna","camo","#b08a4a","#5e4322"),
 ("Tundra","digital","#c9d3cf","#6b7a76"),("Night","digital","#1f2a44","#0b1020"),
 ("Autumn","camo","#8c4a1e","#3b2412"),("Swamp","camo","#556b2f","#2b3518"),
 ("Glacier","digital","#a9d6e5","#3f6e80"),("Ash","camo","#8d8d8d","#444444"),
 ("Canyon","camo","#a0522d","#4e2714"),("Steppe","digital","#9c9a6a","#55532f")]
skinB = [("Crimson","stripes","#8c1c1c","#1a1a1a"),("Gold","marble","#d4af37","#8a6d1f"),
 ("Toxic","hex","#7fff00","#1b3d00"),("Cobalt","stripes","#1f4fbf","#0a1a40"),
 ("Neon","hex","#ff2fd0","#1a0030"),("Carbon","hex","#2a2a2a","#111111"),
 ("Ivory","marble","#f2ead3","#a89f86"),("Blaze","stripes","#ff6a00","#3a1500"),
 ("Frost","marble","#dff6ff","#7fb6cc"),("Venom","hex","#39d353","#0d3318"),
 ("Royal","stripes","#5b2a86","#f0c75e"),("Obsidian","marble","#1b1b22","#6b5bd6"),
 ("Inferno","hex","#d62828","#f77f00"),("Chrome","marble","#c0c6cc","#5f6870")]

def slug(s): return re.sub(r'[^a-z0-9]+','_',s.lower()).strip('_')

def box(part, size, at, paint): return {"part":part,"size":[round(v,3) for v in size],"at":[round(v,3) for v in at],"paint":paint}

def model(cat):
    # x right, y up, z forward; the grip sits at the origin.
    L = {"pistol":0.19,"revolver":0.26,"smg":0.32,"smg2":0.38,"shotgun":0.72,"rifle":0.62,"flamer":0.7,
         "lmg":0.68,"ar":0.58,"dmr":0.66,"sniper":0.78,"carbine":0.6,"autoshotgun":0.64,"minigun":0.8}[cat]
    H = 0.05 if cat in ("pistol","revolver") else 0.08
    parts = [box("receiver",[0.045,H,L*0.45],[0,0.04,L*0.12],"body"),
             box("grip",[0.035,0.11,0.045],[0,-0.04,0],"accent")]
    if cat == "minigun":
        for n,(x,y) in enumerate([(0.03,0),(-0.03,0),(0.015,0.026),(-0.015,0.026),(0.015,-0.026),(-0.015,-0.026)]):
            parts.append(box("barrel%d"%(n+1),[0.014,0.014,L*0.55],[x,0.05+y,L*0.55],"metal"))
        parts.append(box("drum",[0.16,0.16,0.12],[0,-0.06,0.12],"accent"))
        parts.append(box("handle",[0.03,0.03,0.18],[0,0.13,0.1],"metal"))
        return parts
    parts.append(box("barrel",[0.018,0.018,L*0.5],[0,0.05,L*0.58],"metal"))
    if cat == "revolver": parts.append(box("cylinder",[0.05,0.05,0.05],[0,0.035,0.06],"metal"))
    elif cat == "flamer":
        parts.append(box("tank",[0.09,0.09,0.28],[0,-0.05,0.2],"accent"))
        parts.append(box("nozzle",[0.04,0.04,0.06],[0,0.05,L*0.85],"metal"))
    elif cat in ("shotgun","autoshotgun"):
        parts.append(box("pump",[0.05,0.045,0.16],[0,0.02,L*0.55],"accent"))
    else:
        mh = {"pistol":0.0,"smg":0.16,"smg2":0.14,"rifle":0.12,"lmg":0.0,"ar":0.14,"dmr":0.1,"sniper":0.08,"carbine":0.14}.get(cat,0.1)
        if mh: parts.append(box("magazine",[0.03,mh,0.05],[0,-0.02-mh/2,L*0.2],"accent"))
    if cat == "lmg":
        parts.append(box("drum",[0.1,0.1,0.1],[0,-0.05,L*0.2],"accent"))
        parts.append(box("bipod",[0.12,0.01,0.02],[0,-0.02,L*0.75],"metal"))
    if cat in ("dmr","sniper"): parts.append(box("scope",[0.04,0.04,0.24],[0,0.11,L*0.25],"metal"))
    elif cat not in ("pistol","revolver","flamer"): parts.append(box("sight",[0.02,0.03,0.04],[0,0.1,L*0.2],"metal"))
    if cat not in ("pistol","revolver","smg"): parts.append(box("stock",[0.04,0.08,0.22],[0,0.02,-0.16],"body"))
    if cat not in ("pistol","revolver","smg","flamer"): parts.append(box("handguard",[0.05,0.05,L*0.25],[0,0.045,L*0.42],"body"))
    return parts

def slots(k):
    if k == 0: return [2,4]
    if k in (1,2): return [2,3,4]
    return list(range(2,k+3))

base=[]
for k,(name,price,acc,rel,mag,ammo,cat) in enumerate(guns):
    s=slug(name)
    base.append({"id":k,"name":name,"price":price,"damage":30,"accuracy":acc,"reload":rel,"magzine":mag,
      "ammo":ammo,"upgradePrice":200+100*k,"upgradeNo":0,
      "iconMain":"arsenal/icons/%s"%s,"iconSmall":"arsenal/icons/%s_small"%s,
      "material":{"color":baseColours[k],"accent":"#1c1c1c","pattern":"plain"},
      "ammoPack":ammoPack.get(k,[]),"weaponSlot":k+2,"slotsGiven":slots(k),"magazine":magazine[k],
      "model":model(cat)})
skins=[]
for k,(name,price,acc,rel,mag,ammo,cat) in enumerate(guns):
    for j,(sid,pat,col,acc2) in enumerate([skinA[k],skinB[k]]):
        i=14+2*k+j
        sp = max(500, int(round((price*0.5+600)/100.0))*100) + j*300
        skins.append({"id":i,"skinId":sid,"name":"%s %s"%(name,sid),"price":sp,"ammo":ammo,
          "iconMain":"arsenal/icons/%s_%s"%(slug(name),slug(sid)),"iconSmall":"arsenal/icons/%s_%s_small"%(slug(name),slug(sid)),
          "material":{"color":col,"accent":acc2,"pattern":pat},"ammoPack":ammoPack.get(i,[])})

def dump_rows(rows):
    return "[\n" + ",\n".join("    "+json.dumps(r) for r in rows) + "\n  ]"
table = ('{\n  "levels": [30, 40, 50, 60, 70, 80],\n  "aimDirRecoilIncrease": [2, 3, 4, 5, 6, 7],\n'
         '  "reloadTime": [2.25, 2.1, 1.9, 1.75, 1.6, 1.45],\n  "grenadeSlot": 18,\n'
         '  "guns": ' + dump_rows(base) + ',\n  "skins": ' + dump_rows(skins) + '\n}\n')
open(ROOT+'/config/guns.json','w').write(table)
json.loads(table)

# ---------- templates
def rt(**kw):
    c={"type":"RectTransform"}; c.update(kw); return c
def text(t, size=36, align=None, color=None):
    c={"type":"Text","text":t,"fontSize":size}
    if align is not None: c["alignment"]=align
    if color: c["color"]=color
    return c
def image(color=None, sprite=None, enabled=True):
    c={"type":"Image"}
    if sprite: c["sprite"]=sprite
    if color: c["color"]=color
    if not enabled: c["enabled"]=False
    return c
STRETCH=dict(anchorMin=[0,0],anchorMax=[1,1],sizeDelta=[0,0])

entry_tpl={"object":{"name":"GunEntry","components":[
  rt(sizeDelta=[260,200]), image("#1e2328"),
  {"type":"Button","onClick":[{"target":".","method":"OnButtonClick"}]},
  {"type":"Gun","_gunUIRefrences":"."},
  {"type":"GunUIRefrences","imgGunActiveImage":"Active","imgGunIcon":"Icon","imgGunNameActive":"NameActive",
   "txtGunEquiped":"Equiped","txtGunName":"Name"}],
  "children":[
   {"name":"Active","components":[rt(**STRETCH), image("#f2b233", enabled=False)]},
   {"name":"Icon","components":[rt(anchoredPosition=[0,20],sizeDelta=[200,100]), image()]},
   {"name":"NameActive","components":[rt(anchorMin=[0,0],anchorMax=[1,0],pivot=[0.5,0],sizeDelta=[0,44]), image("#f2b233", enabled=False)]},
   {"name":"Name","components":[rt(anchorMin=[0,0],anchorMax=[1,0],pivot=[0.5,0],sizeDelta=[-10,44]), text("",24)]},
   {"name":"Equiped","components":[rt(anchorMin=[0,1],anchorMax=[1,1],pivot=[0.5,1],sizeDelta=[-10,36]), text("",24,color="#7cfc00")]}]}}
# Centred in its slot: the arsenal sizes the copy to its picture's own size (512x256), which must
# not add to a stretched slot's.
icon_tpl={"object":{"name":"GunIcon","components":[rt(anchorMin=[0.5,0.5],anchorMax=[0.5,0.5],sizeDelta=[512,256]), image()]}}

def gname(i): return "Gun%02d"%i
def gpath(i):
    if i < 14: return "ScrollView/Content/"+gname(i)
    k=(i-14)//2
    return "ScrollView/Content/%s/Skins/%s"%(gname(k),gname(i))

def gun_override(i):
    return {"type":"Gun","_gunID":i,"_Gunskin":"Preview/Model%02d"%i,
      "GunDamagetext":"Stats/Damage/Value","GunAccuracytext":"Stats/Accuracy/Value",
      "GunReloadtext":"Stats/Reload/Value","GunMagzinetext":"Stats/Magzine/Value",
      "GunDamageSlider":"Stats/Damage/Bar","GunAccuracySlider":"Stats/Accuracy/Bar",
      "GunReloadSlider":"Stats/Reload/Bar","GunMagzineSlider":"Stats/Magzine/Bar",
      "GunAmootext":"AmmoPanel/Count","GunAmoobutton":"AmmoPanel/BuyAmmo"}

entries=[]
for k in range(14):
    skins_children=[]
    for j in range(2):
        i=14+2*k+j
        skins_children.append({"template":"GunEntry","name":gname(i),"components":[
            rt(sizeDelta=[124,64],anchoredPosition=[-64+128*j,0]), gun_override(i)]})
    entries.append({"template":"GunEntry","name":gname(k),"components":[
        rt(sizeDelta=[260,200],anchoredPosition=[-300+300*k,40]), gun_override(k)],
        "children":[{"name":"Skins","components":[rt(anchorMin=[0.5,0],anchorMax=[0.5,0],pivot=[0.5,1],
             anchoredPosition=[0,-8],sizeDelta=[256,64])],"children":skins_children}]})

def stat_row(name, label, y):
    return {"name":name,"components":[rt(anchorMin=[0,1],anchorMax=[1,1],pivot=[0.5,1],anchoredPosition=[0,y],sizeDelta=[-40,80])],
      "children":[
        {"name":"Label","components":[rt(anchorMin=[0,0],anchorMax=[0,1],pivot=[0,0.5],sizeDelta=[200,0]), text(label,28,0)]},
        {"name":"Bar","components":[rt(anchorMin=[0,0.5],anchorMax=[1,0.5],anchoredPosition=[40,0],sizeDelta=[-320,24]),
           {"type":"Slider","minValue":0,"maxValue":100,"wholeNumbers":True,"interactable":False}]},
        {"name":"Value","components":[rt(anchorMin=[1,0],anchorMax=[1,1],pivot=[1,0.5],sizeDelta=[90,0]), text("0",28,2)]}]}

def button(name, caption, method, pos, size=(300,90), color="#2d6a4f", caption_size=36, active=True):
    o={"name":name,"components":[rt(anchoredPosition=list(pos),sizeDelta=list(size)), image(color),
        {"type":"Button","onClick":[{"target":".","method":method}]}],
       "children":[{"name":"Caption","components":[rt(**STRETCH), text(caption,caption_size)]}]}
    if not active: o["active"]=False
    return o

def dialog(name, question_name, question, buttons):
    return {"name":name,"active":False,"components":[rt(**STRETCH), image([0,0,0,0.65])],"children":[
      {"name":"Box","components":[rt(sizeDelta=[760,400]), image("#22272e")],"children":[
        {"name":question_name,"components":[rt(anchoredPosition=[0,70],sizeDelta=[680,180]), text(question,36)]}]+buttons}]}

previews=[]
for i in range(42):
    e = base[i] if i < 14 else skins[i-14]
    # The picture's own soft shadow under the icon that IconSlot shows: the pictures carry the
    # gun's colours, so a tinted copy the same size, a little down and to the right.
    previews.append({"name":"Model%02d"%i,"active":False,"components":[rt(anchoredPosition=[16,-18],sizeDelta=[512,256]),
        image("#00000066", e["iconMain"])]})

helper={"type":"GunsUIHelper","txtGunNameTitle":"GunName","txtGunPrice":"PriceText",
  "txtUpgradePriceBtn":"UpgradeButton/Caption","_ammoObj":"AmmoPanel","btnEquiped":"EquipButton",
  "GunSpecs":"Stats","dlgBuyWithGold":"DlgBuyWithGold","txtGoldNeeded":"DlgBuyWithGold/Box/Question",
  "dlgCoinsStore":"DlgCoinsStore"}
screen={"object":{"name":"ArsenalScreen","components":[
  rt(**STRETCH), helper,
  {"type":"Guns","_myGuns":[gpath(i) for i in range(42)],"_gunsParent":"ScrollView/Content",
   "_gunsUIHelper":".","_scrollRect_Control":".","gunicon":"@GunIcon","guniconparent":"IconSlot","tap_sound":"."},
  {"type":"ScrollRect_Control","_panel":"ScrollView/Content","_center":"ScrollView/Center"},
  {"type":"ScrollView","viewport":"ScrollView","content":"ScrollView/Content",
   "onBeginDrag":[{"target":".","method":"StartDrag"}],"onEndDrag":[{"target":".","method":"EndDrag"}]},
  {"type":"AudioSource","clip":"button_tap","playOnAwake":False}],
 "children":[
  {"name":"Background","components":[rt(**STRETCH), image("#101418")]},
  {"name":"Title","components":[rt(anchorMin=[0,1],anchorMax=[0,1],pivot=[0,1],anchoredPosition=[40,-30],sizeDelta=[500,80]), text("ARSENAL",56,0)]},
  {"name":"GunName","components":[rt(anchorMin=[0.5,1],anchorMax=[0.5,1],pivot=[0.5,1],anchoredPosition=[0,-100],sizeDelta=[800,80]), text("",56)]},
  {"name":"Preview","components":[rt(anchoredPosition=[-420,120],sizeDelta=[760,360])],"children":previews},
  {"name":"IconSlot","components":[rt(anchoredPosition=[-420,120],sizeDelta=[720,360])]},
  {"name":"Stats","components":[rt(anchoredPosition=[560,170],sizeDelta=[640,380]), image("#1a1f25")],"children":[
     stat_row("Damage","Damage",-20), stat_row("Accuracy","Accuracy",-110),
     stat_row("Reload","Reload",-200), stat_row("Magzine","Magazine",-290)]},
  {"name":"PriceText","components":[rt(anchoredPosition=[560,-60],sizeDelta=[640,70]), text("",44,color="#ffd166")]},
  button("UpgradeButton","UPGRADE","Upgrade_Buy",(400,-160)),
  button("EquipButton","EQUIP","Equipebtn",(720,-160),color="#1d4e89"),
  {"name":"AmmoPanel","components":[rt(anchoredPosition=[-420,-110],sizeDelta=[760,90]), image("#1a1f25")],"children":[
     {"name":"Label","components":[rt(anchorMin=[0,0],anchorMax=[0,1],pivot=[0,0.5],anchoredPosition=[20,0],sizeDelta=[180,0]), text("AMMO",28,0)]},
     {"name":"Count","components":[rt(anchoredPosition=[-60,0],sizeDelta=[180,80]), text("0",36)]},
     button("BuyAmmo","+ AMMO  (5 cash)","UpgradeAmoo",(220,0),size=(300,76),caption_size=28)]},
  {"name":"ScrollView","components":[rt(anchorMin=[0.5,0],anchorMax=[0.5,0],pivot=[0.5,0],anchoredPosition=[0,10],sizeDelta=[900,360])],"children":[
     {"name":"Center","components":[rt(sizeDelta=[10,10])]},
     {"name":"Content","components":[rt(sizeDelta=[4200,300])],"children":entries}]},
  dialog("DlgBuyWithGold","Question","",[
     button("Yes","YES","BuyWithGold",(-170,-110),size=(280,90)),
     button("No","NO","closegold_fn",(170,-110),size=(280,90),color="#8c1c1c")]),
  dialog("DlgCoinsStore","Message","Not enough cash or gold bricks.\nGet more in the store?",[
     button("Store","STORE","openstore_fn",(-170,-110),size=(280,90)),
     button("Close","CLOSE","closestore_fn",(170,-110),size=(280,90),color="#8c1c1c")])]}}

def write(path, obj):
    open(path,'w').write(json.dumps(obj, indent=1) + "\n")
write(ROOT+'/templates/GunEntry.json', entry_tpl)
write(ROOT+'/templates/GunIcon.json', icon_tpl)
write(ROOT+'/templates/ArsenalScreen.json', screen)

def node(o, ind):
    pad = " " * ind
    head = {k: v for k, v in o.items() if k not in ("components", "children")}
    parts = [json.dumps(head)[1:-1]]
    s = pad + "{" + parts[0]
    if "components" in o:
        s += ', "components": [\n' + ",\n".join(pad + "   " + json.dumps(c) for c in o["components"]) + "]"
    if "children" in o:
        s += ', "children": [\n' + ",\n".join(node(c, ind + 2) for c in o["children"]) + "]"
    return s + "}"
def write_tpl(path, obj):
    open(path, 'w').write('{"object":\n' + node(obj["object"], 1) + "\n}\n")
write_tpl(ROOT+'/templates/GunEntry.json', entry_tpl)
write_tpl(ROOT+'/templates/GunIcon.json', icon_tpl)
write_tpl(ROOT+'/templates/ArsenalScreen.json', screen)
for p in ('GunEntry','GunIcon','ArsenalScreen'):
    assert json.load(open(ROOT+'/templates/%s.json'%p)) == {"GunEntry":entry_tpl,"GunIcon":icon_tpl,"ArsenalScreen":screen}[p]
