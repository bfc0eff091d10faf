'use strict';
// Parse Server's own logger, with every line cut down to what holds no record and no owner
// hash, at every level: the requests and answers of `verbose` lose their bodies and headers, an
// error keeps its code and words but not the database's query and values it carries, and the
// trigger and function lines lose their input. Passed to Parse Server as its `loggerAdapter`.
const { WinstonLoggerAdapter } = require('parse-server/lib/Adapters/Logger/WinstonLoggerAdapter');

const HASH = /\b[0-9a-f]{64}\b/gi;
// "REQUEST for [PUT] /parse/classes/OnlineCourse/x: {body}" and its answer's twin.
const EXCHANGE = /^((?:REQUEST for|RESPONSE from) \[[A-Z]+\] [^\s:]*(?::[0-9]+[^\s:]*)?)[\s\S]*$/;
// Trigger and function lines give their input and result after these words.
const PAYLOAD = /\s*(?:Input|Result|Error):[\s\S]*$/;

function cleanMessage(message) {
  if (typeof message !== 'string') return message;
  return message.replace(EXCHANGE, '$1').replace(PAYLOAD, '').replace(HASH, '<hash>');
}

// Of an error, its code, words and where it came from; of anything else, nothing.
function cleanMeta(meta) {
  if (meta instanceof Error || (meta && typeof meta === 'object' && 'code' in meta && 'message' in meta)) {
    const kept = { code: meta.code, message: cleanMessage(String(meta.message)) };
    if (typeof meta.stack === 'string') kept.stack = cleanMessage(meta.stack.split('\n').filter((l) => /^\s+at /.test(l)).join('\n'));
    return kept;
  }
  return typeof meta === 'string' ? cleanMessage(meta) : undefined;
}

class RecordFreeLoggerAdapter extends WinstonLoggerAdapter {
  log(level, message, ...meta) {
    const kept = meta.map(cleanMeta).filter((m) => m !== undefined);
    return super.log(level, cleanMessage(message), ...kept);
  }
}

module.exports = { RecordFreeLoggerAdapter, cleanMessage, cleanMeta };
