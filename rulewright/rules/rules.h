// Every public name of the card rules in one include.
#pragma once

#include <rulewright/rules/anti_call.h>
#include <rulewright/rules/bottom.h>
#include <rulewright/rules/card.h>
#include <rulewright/rules/card_strength.h>
#include <rulewright/rules/deck.h>
#include <rulewright/rules/errors.h>
#include <rulewright/rules/follow_match.h>
#include <rulewright/rules/lead_check.h>
#include <rulewright/rules/pairs_tractors.h>
#include <rulewright/rules/partners.h>
#include <rulewright/rules/random.h>
#include <rulewright/rules/scoring.h>
#include <rulewright/rules/tractor_match.h>
#include <rulewright/rules/trick.h>
#include <rulewright/rules/trick_winner.h>
#include <rulewright/rules/trump.h>
#include <rulewright/rules/trump_choice.h>
