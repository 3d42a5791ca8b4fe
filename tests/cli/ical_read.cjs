// Reads an iCalendar file with ical.js and prints its events as JSON, for calendar_check.py.
// Usage: node ical_read.cjs MODULES_PREFIX FILE.ics (MODULES_PREFIX holds node_modules/ical.js).
'use strict';
const fs = require('fs');

const [prefix, file] = process.argv.slice(2);
const ICAL = require(require.resolve('ical.js', {paths: [prefix]}));

const root = new ICAL.Component(ICAL.parse(fs.readFileSync(file, 'utf8')));
const events = root.getAllSubcomponents('vevent').map((vevent) => {
  const event = new ICAL.Event(vevent);
  const start = event.startDate;
  return {
    uid: event.uid,
    summary: event.summary,
    start: start.toString(),
    zone: start.zone ? start.zone.tzid : null,
    alarms: vevent.getAllSubcomponents('valarm').map((alarm) => ({
      action: alarm.getFirstPropertyValue('action'),
      description: alarm.getFirstPropertyValue('description'),
      trigger: alarm.getFirstPropertyValue('trigger').toSeconds(),
    })),
  };
});
process.stdout.write(JSON.stringify({
  name: root.getFirstPropertyValue('x-wr-calname'),
  events: events,
}));
