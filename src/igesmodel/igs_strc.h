// The records of the IGES data model in one include.
#pragma once

#include "igesmodel/geom.h"
#include "igesmodel/igs_strc_attr.h"
#include "igesmodel/igs_strc_base.h"
#include "igesmodel/igs_strc_ent.h"
#include "igesmodel/igs_strc_glob.h"
#include "igesmodel/igs_strc_mass.h"
#include "igesmodel/kont_segm.h"
#include "igesmodel/layer_list.h"
