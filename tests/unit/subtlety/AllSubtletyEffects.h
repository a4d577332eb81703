// Every effect of the subtle analogue colourings, for tests that reach the concrete
// classes.
#pragma once

#include "host/effects/subtlety/DugiakBryr.h"
#include "host/effects/subtlety/DugiakBryr2.h"
#include "host/effects/subtlety/DugiakBryr3.h"
#include "host/effects/subtlety/FlaepyndSvaelt.h"
#include "host/effects/subtlety/Fliboudror.h"
#include "host/effects/subtlety/Gobasvylm.h"
#include "host/effects/subtlety/Hoblalm.h"
#include "host/effects/subtlety/Jiasiask.h"
#include "host/effects/subtlety/LehakKvameind.h"
#include "host/effects/subtlety/LiaheizzByfaezzDrytwon.h"
#include "host/effects/subtlety/MialtSvaelt.h"
#include "host/effects/subtlety/Propyr.h"
#include "host/effects/subtlety/Propyr2.h"
#include "host/effects/subtlety/Skeizeigrom.h"
#include "host/effects/subtlety/Skork.h"
#include "host/effects/subtlety/Svaelt.h"
#include "host/effects/subtlety/Traeboarv.h"
#include "host/effects/subtlety/Traflour.h"
#include "host/effects/subtlety/Zhysviblae.h"
#include "host/effects/subtlety/Zhysviblae2.h"
