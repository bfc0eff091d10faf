'use strict';
// The refusals the rules answer with. Each is an HTTP 400 with its Parse code; the game's own
// codes start at 4100 so that they never meet Parse Server's.
const CODES = {
  ID_CLAIMED: 4101, // the player ID belongs to another installation
  ALREADY_STARRED: 4102,
  NOT_STARRED: 4103,
  NO_CLAIM: 4104, // a counter step from an installation that holds no player ID here
};

const reject = (code, message) => {
  throw new Parse.Error(code, message);
};
const invalid = (message) => reject(Parse.Error.VALIDATION_ERROR, message);
const forbidden = (message) => reject(Parse.Error.OPERATION_FORBIDDEN, message);

module.exports = { CODES, reject, invalid, forbidden };
