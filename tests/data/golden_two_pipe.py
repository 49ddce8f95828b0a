#!/usr/bin/env python3
# Independent hand check of tests/data/golden_two_pipe.txt: recomputes the whole calculation text of the golden
# two-pipe scheme (the same data as tests/calc/golden_text_test.cpp) in 40-digit decimal arithmetic, straight from
# the formulas, and writes it in Windows-1251 with CR LF line ends. Run: python3 golden_two_pipe.py > FILE
import sys
from decimal import Decimal as D, getcontext, ROUND_HALF_UP, ROUND_HALF_EVEN, ROUND_DOWN

getcontext().prec = 40

# ---- the scheme ----
NAPOR, PUMP, NAPORVH, T1, T2 = D(60), 1, D(15), D(92), D(70)
# uz1, uz2, gp1, go1, konec, dp, do, lp, lo, zp, zo, kp, ko, huz1, huz2 (table order)
SEGMENTS = [
    (1, 2, 0, 0, False, 0.2, 0.2, 150, 150, 2, 2, 0.5, 0.5, 10, 12),
    (2, 3, 20, 19.5, True, 0.15, 0.15, 100, 100, 1.5, 1.5, 0.5, 0.5, 12, 11),
    (2, 4, 0, 0, False, 0.125, 0.125, 120, 120, 3, 3, 0.5, 1, 12, 14),
    (2, 6, 8, 8, True, 0.1, 0.1, 60, 60, 1, 1, 0.5, 0.5, 12, 12.5),
    (4, 5, 15, 15, True, 0.1, 0.1, 80, 80, 2.5, 2.5, 0.8, 0.8, 14, 13),
]
# uz, napor, mesto (0 supply, 1 return), tip (0 pump, 1 resistance)
PUMPS = [(3, 3, 1, 1), (4, 8, 0, 0)]
# uz, name, priznak (0 direct, 1 elevator), gi, ha, ui
CONSUMERS = [(3, "Дом 1", 0, 20, 15, 0), (5, "Школа №2", 1, 15, 5, 0.2), (6, "Дом 2", 0, 8, 10, 0)]


def dbl(x):
    """The exact value of a number stored in a table field (a double)."""
    return D(float(x))


# ---- number formatting and rounding ----
def fmt(decimals, x):
    x = D(x)
    if x == 0:
        return "-"
    # 18 significant digits first, then the decimals, ties away from zero
    exp = x.adjusted()
    x18 = x.quantize(D(1).scaleb(exp - 17), rounding=ROUND_HALF_EVEN)
    q = abs(x18).quantize(D(1).scaleb(-decimals), rounding=ROUND_HALF_UP)
    if q == 0:
        return "-"
    s = f"{q:f}"
    ip, _, fp = s.partition(".")
    groups = []
    while len(ip) > 3:
        groups.insert(0, ip[-3:])
        ip = ip[:-3]
    groups.insert(0, ip)
    out = "`".join(groups) + ("." + fp if decimals > 0 else "")
    return ("-" if x < 0 else "") + out


def F3(x):
    return fmt(3, x)


def F4(x):
    return fmt(4, x)


def round_half(v):
    r = v.to_integral_value(rounding=ROUND_HALF_EVEN)
    t = v.to_integral_value(rounding=ROUND_DOWN)
    if t % 2 == 0 and v - t == D("0.5"):
        r += 1
    return r


def RD(decimals, v):
    v = D(v)
    t = v.to_integral_value(rounding=ROUND_DOWN)
    p = D(10) ** decimals
    return t + round_half((v - t) * p) / p


def stored(decimals, v):
    """RoundDecimals, then kept in a double field."""
    return dbl(RD(decimals, v))


lines = []
partial = [""]


def line(first, second=""):
    lines.append(partial[0] + first)
    partial[0] = ""
    if second:
        lines.append(second)


def part(first, second=""):
    partial[0] += first
    if second:
        lines.append(partial[0] + second)
        partial[0] = ""


# ---- main lines (passes over the node list) ----
nodes = []
for s in SEGMENTS:
    for n in (s[0], s[1]):
        if n not in nodes:
            nodes.append(n)
neigh = {}
for n in nodes:
    lst = []
    for s in SEGMENTS:
        if s[0] == n and s[1] not in lst:
            lst.append(s[1])
        if s[1] == n and s[0] not in lst:
            lst.append(s[0])
    neigh[n] = lst
node_list = list(nodes)
nb_lists = [list(neigh[n]) for n in nodes]
mag = [[PUMP]]
for _ in range(len(node_list)):
    K = len(mag)
    for k in range(K):
        last = mag[k][-1]
        if last not in node_list:
            continue
        c = node_list.index(last)
        nb = [x for x in nb_lists[c] if x != 0]
        node_list = [0 if x == last else x for x in node_list]
        nb_lists = [[0 if x == last else x for x in l] for l in nb_lists]
        if not nb:
            continue
        copy = list(mag[k])
        mag[k].append(nb[0])
        if len(nb) == 1:
            continue
        for extra in nb[1:]:
            mag.append(copy + [extra])
        break

# ---- flows ----
gp = [D(0)] * len(SEGMENTS)
go = [D(0)] * len(SEGMENTS)
counted = [False] * len(SEGMENTS)
for m in mag:
    S = B = D(0)
    a = m[-1]
    for i in range(len(m) - 2, -1, -1):
        c = m[i]
        for j, s in enumerate(SEGMENTS):
            if (s[0] == a and s[1] == c) or (s[1] == a and s[0] == c):
                e = d = D(0)
                if s[4] and not counted[j]:
                    e, d = dbl(s[2]), dbl(s[3])
                    counted[j] = True
                S += e
                B += d
                gp[j] += S
                go[j] += B
        a = c

# ---- segments ----
Pi, g, rho = D("3.14"), D("9.81"), D(1000)


def velocity(G, d):
    J = d * d * (D("3.6") * Pi) * rho
    return 4 * G / J if J != 0 else D(0)


def friction(d, k):
    a = D(0)
    if k != 0:
        t = D("1.14") + 2 * (1000 * d / k).log10()
        a = t * t
    return 1 / a if a != 0 else D(0)


line("")
line("              Расчет:")
line("              =======")
line("")
dhp_st, dho_st = [], []
for j, s in enumerate(SEGMENTS):
    label = f"{s[0]}-{s[1]}"
    dp, do, lp, lo, zp, zo, kp, ko = (dbl(x) for x in s[5:13])
    vp = velocity(gp[j], dp)
    lamp = friction(dp, kp)
    Rp = vp * vp * lamp * 1000 / (2 * g * dp)
    dhp = vp * vp * zp / (2 * g) + Rp * lp / 1000
    vo = velocity(go[j], do)
    lamo = friction(do, ko)
    Ro = vo * vo * lamo * 1000 / (2 * g * do)
    dho = vo * vo * zo / (2 * g) + Ro * lo / 1000
    dh = dhp + dho
    line("")
    line("Участок №" + label)
    line("-" * 17)
    line("Расход воды по подающему трубопроводу gp=" + F3(gp[j]) + " (м3/ч)")
    line("Внутренний диаметр подающего трубопровода dp=" + F4(dp) + " (м)")
    line("Длина подающего трубопровода на участке  lp=" + F3(lp) + " (м)")
    line("Cумма коэф.местных сопротивлений на участке по подающему трубопроводу zp=" + F3(zp) + " ")
    line("Абсолютная шероховатость подающего трубопровода на участке kp=" + F3(kp) + " (мм)")
    line("Расход воды по обратному трубопроводу go=" + F3(go[j]) + " (м3/ч)")
    line("Внутренний диаметр обратного трубопровода do=" + F4(do) + " (м)")
    line("Длина обратного трубопровода на участке  lo=" + F3(lo) + " (м)")
    line("Cумма коэф.местных сопротивлений на участке по обратному трубопроводу zo=" + F3(zo) + " ")
    line("Абсолютная шероховатость обратного трубопровода на участке ko=" + F3(ko) + " (мм)")
    line("Средняя скорость воды в подающем трубопроводе на участке", " vp=4*Gp/(3.6*Pi*dp^2)*ro)=" + F3(vp) + " (м/c)")
    line("Безразмерный коэф. трения в подающем трубопроводе на участке",
         " lamp=1/( 1.14+2*lg(1000*dp/kp) )^2=" + F3(lamp) + " ")
    line("Удельная линейная потеря напора в подающем трубопроводе на участке ",
         " Rp=lamp*vp[i]^2*1000/(2*g*dp)=" + F3(Rp) + " (мм/м)")
    line("Потеря напора в подающем трубопроводе на участке ", " dhp=Rp*lp[i]/1000 + zp*vp^2/(2*g)=" + F3(dhp) + " (м)")
    line("Средняя скорость воды в обратном трубопроводе на участке", " vo=4*Go/(3.6*Pi*do^2)*ro)=" + F3(vo) + " (м/c)")
    line("Безразмерный коэф. трения в обратном трубопроводе на участке",
         " lamo=1/( 1.14+2*lg(1000*do/ko) )^2=" + F3(lamo) + " ")
    line("Удельная линейная потеря напора в обратном трубопроводе на участке ",
         " Ro=lamo*vo[i]^2*1000/(2*g*do)=" + F3(Ro) + " (мм/м)")
    line("Потеря напора в обратном трубопроводе на участке ", " dho=Ro*lo[i]/1000 + zo*vo^2/(2*g)=" + F3(dho) + " (м)")
    line("Суммарная потеря давления на участке ", " dh:=dhp+dho=" + F3(dh) + " (м)")
    dhp_st.append(stored(3, dhp))
    dho_st.append(stored(3, dho))
    sys.stderr.write(f"{label}: gp={gp[j]} go={go[j]} vp={vp:.6f} dhp={dhp:.6f} dho={dho:.6f}\n")

# ---- heads ----
uzly = {n: dict(nap1=D(0), nap2=D(0), nap1o=D(0), nap2o=D(0), huz=D(0), poterp=D(0), potero=D(0), rasp=D(0))
        for n in sorted(nodes)}


def set_node(n, field, v):
    if n in uzly:
        uzly[n][field] = stored(3, v)


def seg_value(values, a, b):
    for j, s in enumerate(SEGMENTS):
        if (s[0] == a and s[1] == b) or (s[0] == b and s[1] == a):
            return values[j]
    return D(0)


marks = {}


def apply_devices(node, pipe, head):
    for i, (uz, napor, mesto, tip) in enumerate(PUMPS):
        if uz != node:
            continue
        if pipe == 0 and not marks[i][0] and mesto == 0:
            head = head + dbl(napor) if tip == 0 else head - dbl(napor) if tip == 1 else head
            marks[i][0] = True
        if pipe == 1 and not marks[i][1] and mesto == 1:
            head = head - dbl(napor) if tip == 0 else head + dbl(napor) if tip == 1 else head
            marks[i][1] = True
    return head


Outlet = NAPOR
Inlet = D(10)
line("")
line("Рассчет напоров во всех узлах схемы")
line("-" * 35)
hz = D(0)
for n in uzly:
    for s in SEGMENTS:
        if s[0] == PUMP:
            hz = dbl(s[13])
        if s[1] == PUMP:
            hz = dbl(s[14])
        if s[0] == n or s[1] == n:
            uzly[n]["huz"] = dbl(s[13]) if s[0] == n else dbl(s[14])
            break
line("Исходный напор для узла  " + fmt(0, PUMP) + " задан " + F3(Outlet) + " (м)")
line("Геодезическая высота узла " + fmt(0, PUMP) + " равна " + F3(hz) + " (м)")
Outlet += hz
Inlet += hz
line("Напор на выходе сетевого насоса с учетом геодезической высоты = " + F3(Outlet) + " (м)")
line("")
set_node(PUMP, "nap1", Outlet)
set_node(PUMP, "nap1o", Inlet)
for m in mag:
    a, H, Ho = PUMP, Outlet, Inlet
    marks = {i: [False, False] for i in range(len(PUMPS))}
    for b in m:
        dhp = seg_value(dhp_st, a, b)
        dho = seg_value(dho_st, a, b)
        Ha = apply_devices(a, 0, H)
        Hoa = apply_devices(a, 1, Ho)
        Hb = Ha - dhp
        Hob = Hoa + dho
        Hb2 = apply_devices(b, 0, Hb)
        Hob2 = apply_devices(b, 1, Hob)
        set_node(a, "nap2", Ha)
        set_node(b, "nap1", Hb)
        set_node(b, "nap2", Hb2)
        set_node(a, "nap2o", Hoa)
        set_node(b, "nap1o", Hob)
        set_node(b, "nap2o", Hob2)
        set_node(a, "poterp", Outlet - Ha)
        set_node(b, "poterp", Outlet - Hb2)
        set_node(a, "potero", Hoa - Inlet)
        set_node(b, "potero", Hob2 - Inlet)
        a, H, Ho = b, Hb2, Hob2
MaxEndLoss = D(-999999)
for m in mag:
    E = m[-1]
    s_ = uzly[E]["poterp"] + uzly[E]["potero"] if E in uzly else D(0)
    h = next((dbl(c[4]) for c in CONSUMERS if c[0] == E), D(0))
    if MaxEndLoss < s_ + h:
        MaxEndLoss = s_ + h
X = Outlet - MaxEndLoss - Inlet
Inlet = Outlet - MaxEndLoss
poteri = [D(0)] * len(SEGMENTS)
napor_r = {}
for n, u in uzly.items():
    u["nap1o"] = dbl(u["nap1o"] + X)
    u["nap2o"] = dbl(u["nap2o"] + X)
    u["rasp"] = dbl(u["nap2"] - u["nap2o"])
    for j, s in enumerate(SEGMENTS):
        if s[1] == n:
            poteri[j] = dbl(u["poterp"] + u["potero"])
    for c in CONSUMERS:
        if c[0] == n:
            napor_r[c[1]] = stored(3, u["rasp"])

line("")
line("Произвел расчет напоров во всех узлах схемы:")
DASHES = " ".join(["-"] * 44)
line(DASHES)
line("Напор на входе сетевого насоса рассчитан = " + F3(Inlet) + " (м)")
line(DASHES)
line("Напоры во всех узлах схемы рассчитаны.")
line("Формат вывода результатов расчета: [номер узла] напор(м) - [номер узла] напор(м) - ...")


def node_list_text(m, f1, f2):
    for k, n in enumerate(m):
        if k > 0:
            part(" - ")
        part("[" + str(n) + "] ")
        if n in uzly:
            u = uzly[n]
            part(F3(u[f1]))
            if u[f2] != u[f1]:
                part("/" + F3(u[f2]))
            part("(м)")


for i, m in enumerate(mag, 1):
    line("")
    line(DASHES)
    line(f"Магистраль № {i}(прямой трубопровод):")
    node_list_text(m, "nap1", "nap2")
    line("")
    line(f"Магистраль № {i}(обратный трубопровод):")
    node_list_text(m, "nap1o", "nap2o")
line("")

for p in poteri:
    if p > MaxEndLoss:
        MaxEndLoss = p
line("Общие потери по магистрали= " + F3(MaxEndLoss) + " (м)")

# ---- consumers and heat ----
TEMPS = list(range(0, 201, 5)) + [225, 250, 275, 300, 325, 350, 360]
CAPS = ("4.217 4.204 4.193 4.186 4.182 4.181 4.179 4.178 4.179 4.181 4.182 4.183 4.185 4.188 4.19 4.194 4.197 4.203 "
        "4.205 4.213 4.216 4.226 4.233 4.24 4.24 4.254 4.27 4.28 4.29 4.3 4.31 4.335 4.35 4.364 4.38 4.389 4.42 4.444 "
        "4.46 4.404 4.497 4.648 4.867 5.202 5.769 6.861 10.1 14.6").split()
CAPS = [D(c) for c in CAPS]
assert len(TEMPS) == 48 and len(CAPS) == 48


def interpolate(x):
    c = -1
    for d in range(48):
        if TEMPS[d] == x:
            c = d
    if c == -1:
        for d in range(47):
            if TEMPS[d] >= x >= TEMPS[d + 1] or TEMPS[d] <= x <= TEMPS[d + 1]:
                c = d
                break
    if c == -1:
        return D("4.18")
    if TEMPS[c] == x:
        return CAPS[c]
    return (CAPS[c] - CAPS[c + 1]) / (TEMPS[c] - TEMPS[c + 1]) * (x - TEMPS[c + 1]) + CAPS[c + 1]


line("")
line("          Расчет потребителей")
line("          ===================")
line(" Для оценки потребляемого количества тепла абонентами найдем энтельпию воды.")
line(" при температуре t_воды = " + fmt(0, T1) + " (град.) в подающем трубопроводе")
c1 = interpolate(T1)
h1 = c1 * T1
line(" принимаем энтальпию h= " + F3(c1) + " * t_воды =  " + F3(h1) + " (КДж/кг)")
line(" при температуре t_воды_обр = " + fmt(0, T2) + " (град.) в обратном трубопроводе")
c2 = interpolate(T2)
h2 = c2 * T2
line(" принимаем энтальпию h_обр= " + F3(c2) + " * t_воды_обр =  " + F3(h2) + " (КДж/кг)")
line("Давление незначительно меняет энтальпию, поэтому в интервале 2-10 атмосфер им пренебрегаем.")
h1 = h1 / D("4.19")
line("Переведем энтальпию из КДж/кг в Килокалории (из расчета, что 1Ккал=4.19 КДж/кг)")
line("h=  " + F3(h1) + " (ККал/кг)")
h2 = h2 / D("4.19")
line("h_обр=  " + F3(h2) + " (ККал/кг)")

for uz, name, priznak, gi, ha, ui in CONSUMERS:
    gi, ha, ui = dbl(gi), dbl(ha), dbl(ui)
    hr = napor_r[name]
    line("")
    line("Расчет потребителя " + name)
    line("-" * 32)
    line("Исходные данные: ")
    line("Потребитель подключен к узлу -  " + str(uz))
    line("Схема присоединения потребителя к сети -  " + ("элеваторное" if priznak == 1 else "дроссельное"))
    line("Расход сетевой воды через устройство  Gi=" + F3(gi) + " (т/час)")
    line("Сопротивление потребителя  ha=" + F3(ha) + " (м)")
    line("Располагаемый напор перед потребителем  hr=" + F3(hr) + " (м)")
    if priznak == 1:
        line("Коэф. смешения  ui=" + F3(ui))
    sys.stderr.write(f"{name}: hr={hr}\n")
    if hr < ha:
        line("Так как избыточного напора нет, то диафрагма не требуется.")
    elif priznak == 0:
        dn = RD(3, hr - ha)
        line("Дросселируемый напор ", "(hr-ha)=" + F3(dn) + " (м)")
        if dn == 0:
            line("Так как избыточного напора нет, то диафрагма не требуется.")
        else:
            dot = 10 * gi.sqrt() / dn.sqrt().sqrt()
            line("Диаметр отверстия дроссельной диафрагмы", "dot=10*(gi^0.5/(hr-ha)^0.25)=" + F3(dot) + " (мм)")
    else:
        hp = (1 + ui) ** 2 * D("1.4") * ha
        line("Минимально необходимый располагаемый напор для нормальной работы элеватора",
             "hp=1.4*ha*(1+ui)^2=" + F3(hp) + " (м)")
        dn = hr - hp
        if dn < 0:
            dn = hr
        line("Дросселируемый напор = " + F3(dn) + " (м)")
        dg = D("8.5") * (gi ** 2 * (1 + ui) ** 2 / ha).sqrt().sqrt()
        line("Диаметр горловины камеры смешения элеватора", "dg=8.5* ( gi^2* (1+ui)^2 /ha )^0.25=" + F3(dg) + " (мм)")
        assert RD(3, hr) != RD(3, hp)
        line("Минимально необходимый располагаемый напор для нормальной работы элеватора hp не равен",
             "располагаемому напору перед потребителем hr.")
        ds = D("9.6") * (gi ** 2 / hr).sqrt().sqrt()
        line("Диаметр сопла элеватора", "ds=9.6* ( gi^2/hr)^0.25=" + F3(ds) + " (мм)")
        if hr / hp > 2:
            excess = hr - hp
            line("У потребителя большой располагаемый напор (HR/HP>2) !", "Избыточный напор (HR-HP) = " + F3(excess) + " (м)")
            line("Его следует погасить дросселирующей шайбой !")
            ds = D("8.5") * (gi ** 2 / ((1 + ui) ** 2 * ha)).sqrt().sqrt()
            line("Диаметр сопла элеватора", "ds=8.5* ( gi^2/((1+ui)^2 * ha))^0.25=" + F3(ds) + " (мм)")
            dot = 10 * gi.sqrt() / excess.sqrt().sqrt()
            line("Диаметр отверстия дроссельной диафрагмы", "dot=10*(gi^0.5/(hr-ha)^0.25)=" + F3(dot) + " (мм)")
    Q = gi * 1000 * (h1 - h2)
    line("Количество теплоты, потребляемое потребителем",
         "Q=1000*Gi*(h_подающ-h_обр)=" + F3(Q) + " (Ккал/час) = " + fmt(9, Q / 1000000) + " (Гкал/час)")

assert partial[0] == ""
sys.stdout.buffer.write("".join(l + "\r\n" for l in lines).encode("cp1251"))
